/*
 * Drives a segmented control, a switch, a page control and a star rating with simulated touches
 * and checks both the resulting state and how often ValueChanged is sent. Except in the tint test,
 * controls are attached through counted(), which adds their sends to one running total in the
 * fixture. Order matters inside a test, because a tap starts from the selection and the total that
 * the steps before it left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/PageControl.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/Switch.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Point;
using foundation::Rect;
using ui::SegmentedControl;

namespace {

class SelectionControlTest : public controltest::ScreenTest {
protected:
    // Counts ValueChanged sends of a control.
    template <typename T>
    std::shared_ptr<T> counted(std::shared_ptr<T> control) {
        // The handler is attached before the control joins the screen and writes to the fixture's
        // counter, so two counted controls in one test would share a total.
        control->addTarget(ui::ValueChanged, [this](ui::Control&, ui::ControlEvent) { ++changes; });
        return add(control);
    }
    int changes = 0;
};

TEST_F(SelectionControlTest, SegmentTapsSelectAndReportOnlyChanges) {
    auto seg = counted(std::make_shared<SegmentedControl>(std::vector<std::string>{"One", "Two", "Three"},
                                                          Rect{0, 100, 300, 32}));
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    seg->setEnabledForSegment(false, 2);
    // Three segments share 300 points, so x = 150 lies in segment 1, and 250 and 299 lie in
    // segment 2. The counts are running totals: a second tap on segment 1 leaves 1, and moving to
    // segment 0 makes it 2.
    struct Step {
        double x;
        int selected, changes;
    } steps[] = {{150, 1, 1}, {150, 1, 1}, {50, 0, 2}, {250, 0, 2} /* disabled */, {299, 0, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        ui->tap(Point{s.x, 116});
        EXPECT_EQ(seg->selectedSegmentIndex(), s.selected);
        EXPECT_EQ(changes, s.changes);
    }
    seg->insertSegment("Zero", 0);  // the selection keeps its segment
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    EXPECT_EQ(seg->titleForSegment(1), "One");
    // Segment 1 is the selected one by now, so removing it clears the selection instead of passing
    // it to a neighbour.
    seg->removeSegment(1);
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    // Three segments remain, so index 7 is out of range and must leave nothing selected.
    seg->setSelectedSegmentIndex(7);
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);

    seg->setMomentary(true);
    ui->tap(Point{10, 116});
    ui->tap(Point{10, 116});
    // The loop ended at 2. Both momentary taps hit the same segment and still count, giving 4,
    // while the insertion, removal and index set by code added nothing.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);
}

TEST_F(SelectionControlTest, SelectedSegmentIsFilledWithTheTint) {
    auto seg = add(std::make_shared<SegmentedControl>(std::vector<std::string>{"A", "B"}, Rect{0, 0, 200, 30}));
    seg->tintColor = graphics::Color::rgba(1, 0, 0);
    seg->setSelectedSegmentIndex(1);
    auto shot = ui->screenshot();
    controltest::expectColor(*shot, 190, 5, graphics::Color::rgba(1, 0, 0));
    controltest::expectColor(*shot, 150, 5, graphics::Color::rgba(1, 0, 0));
    controltest::expectColor(*shot, 30, 5, graphics::Color::whiteColor());  // the root's white shows through
}

TEST_F(SelectionControlTest, SwitchFlipsOnTapAndSlidesItsKnob) {
    auto sw = counted(std::make_shared<ui::Switch>(Rect{20, 100, 51, 31}));
    ui->tap(sw);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);
    EXPECT_LT(sw->knobPosition(), 1);  // still sliding
    // The state flips with the tap, but the knob needs the animation's full duration to arrive at
    // 1.
    ui->advance(ui::Switch::kAnimationDuration);
    EXPECT_EQ(sw->knobPosition(), 1);
    sw->setOn(false);  // code sends nothing and jumps
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sw->knobPosition(), 0);
    auto t = ui->touchDown(ui->centerOf(sw));
    ui->touchMove(t, {300, 600});
    ui->touchUp(t);  // released far away: no flip
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(changes, 1);
}

TEST_F(SelectionControlTest, PageControlStepsTowardsTheTappedSideWithinItsPages) {
    auto pages = counted(std::make_shared<ui::PageControl>(Rect{0, 100, 390, 30}));
    pages->setNumberOfPages(3);
    // The middle of the 390-point control is x = 195, so 300 steps forward and 50 steps back. The
    // third tap finds the last page already shown and sends nothing.
    struct Step {
        double x;
        int page, changes;
    } steps[] = {{300, 1, 1}, {300, 2, 2}, {300, 2, 2}, {50, 1, 3}};
    for (const Step& s : steps) {
        ui->tap(Point{s.x, 115});
        EXPECT_EQ(pages->currentPage(), s.page);
        EXPECT_EQ(changes, s.changes);
    }
    // The current page is 1 here, which no longer exists once a single page is left, so it drops
    // to 0.
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
    pages->setCurrentPage(-4);
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(SelectionControlTest, StarRatingFollowsTheFingerInWholeHalfOrExactStars) {
    auto stars = counted(std::make_shared<ui::StarRatingView>(Rect{0, 100, 245, 45}));
    // Five 45-point stars, 5 apart: star i spans 50 i .. 50 i + 45.
    EXPECT_EQ(stars->starFrame(2), (Rect{100, 100 - 100, 45, 45}));
    // With half stars, x = 110 is 10 / 45 = 0.22 into star 2 and gives 2.5, while 140 is 0.89 into
    // it and gives 3. Accurate stars add the fraction itself: 22.5 / 45 = 0.5. Whole stars count
    // the touched star in full.
    struct Case {
        bool half, accurate;
        double x, want;
    } cases[] = {
        {false, false, 10, 1},  {false, false, 120, 3},   {true, false, 110, 2.5},  {true, false, 140, 3},
        {true, true, 122.5, 2.5}, {false, false, 244, 5}, {true, true, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        stars->allowsHalfStars = c.half;
        stars->accurateHalfStars = c.accurate;
        EXPECT_NEAR(stars->valueForX(c.x), c.want, 1e-9);
    }
    stars->allowsHalfStars = false;
    stars->setMinimumValue(1);
    // Clears the total so that it covers the drag alone, whatever was sent before.
    changes = 0;
    ui->drag({20, 122}, {170, 122}, 0.3, 3);
    EXPECT_EQ(stars->value(), 4);
    EXPECT_EQ(changes, 3);  // 1 -> 2, 3, 4 as the finger moves (1 was already set by the minimum)
    stars->setValue(-2);
    EXPECT_EQ(stars->value(), 1);
}

}  // namespace
