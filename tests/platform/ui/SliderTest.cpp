/*
 * Checks how sliders clamp and step values, follow a dragged thumb, report touch phases, show a
 * value pop-up and take their starting colours from a shared appearance. Most touch tests get
 * their control from slider(), whose handler records each ValueChanged send as a value with its
 * phase in the fixture's list. The tests then compare that list with the drag they made, clearing
 * it between drags. The appearance is state shared by all sliders, so the fixture that changes it
 * also empties it.
 */
#include "platform/ui/ValueTrackingSlider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Point;
using foundation::Rect;
using ui::Slider;
using ui::TouchPhase;
using ui::ValueTrackingSlider;

namespace {

struct ValueChange {
    double value;
    TouchPhase phase;
};

// Percent text, and notes when the pop-up comes and goes.
class Percent : public ui::ValueTrackingSliderDataSource, public ui::ValueTrackingSliderDelegate {
public:
    std::vector<std::string> notes;
    // Rounds to the nearest whole percent: 0.126 becomes 12.6 and then "13%".
    std::optional<std::string> sliderStringForValue(ValueTrackingSlider&, double v) override {
        return std::to_string(int(std::lround(v * 100))) + "%";
    }
    void sliderWillDisplayPopUpView(ValueTrackingSlider&) override { notes.push_back("show"); }
    void sliderDidHidePopUpView(ValueTrackingSlider&) override { notes.push_back("hide"); }
};

class SliderTest : public controltest::ScreenTest {
protected:
    // A 228-point slider: its thumb's centre runs over 200 points from x = 34.
    std::shared_ptr<ValueTrackingSlider> slider(bool vertical = false) {
        // The track loses 14 points at each end to half a thumb: 228 - 28 = 200 points of travel,
        // starting at 20 + 14 = 34. With the range 0 to 1, a drag of 20 points therefore changes
        // the value by 0.1.
        auto s = add(std::make_shared<ValueTrackingSlider>(vertical ? Rect{100, 100, 40, 228} : Rect{20, 100, 228, 40}));
        s->setVertical(vertical);
        s->addTarget(ui::ValueChanged, [this](ui::Control& c, ui::ControlEvent) {
            // Value and phase are read during the send, because both belong to the touch step
            // being reported and change with the next one.
            changes.push_back({static_cast<Slider&>(c).value(), c.trackingPhase()});
        });
        return s;
    }
    std::vector<TouchPhase> phases() const {
        std::vector<TouchPhase> p;
        for (auto& c : changes) p.push_back(c.phase);
        return p;
    }
    std::vector<ValueChange> changes;
};

TEST_F(SliderTest, ValuesAreClampedAndStepped) {
    Slider s;
    s.setMinimumValue(0);
    s.setMaximumValue(10);
    // Steps round to the nearest multiple: 3.7 / 2.5 = 1.48 gives one step, 2.5, and 3.8 / 2.5 =
    // 1.52 gives two, 5. With step 3, 9.9 / 3 = 3.3 gives 9. Infinity ends at 0, not at the
    // maximum, and so does NaN.
    struct Case {
        double step, set, want;
    } cases[] = {
        {0, -3, 0},   {0, 11, 10},    {0, 3.7, 3.7},  {2.5, 3.7, 2.5}, {2.5, 3.8, 5},
        {2.5, 9.9, 10}, {3, 9.9, 9},  {0, std::numeric_limits<double>::quiet_NaN(), 0},
        {0, std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.set);
        s.setStepValue(c.step);
        s.setValue(c.set);
        EXPECT_DOUBLE_EQ(s.value(), c.want);
    }
    s.setStepValue(0);
    s.setValue(4);
    s.setMinimumValue(6);  // the value follows the range
    EXPECT_EQ(s.value(), 6);
    s.setMaximumValue(2);  // a maximum below the minimum pulls the minimum down
    EXPECT_EQ(s.minimumValue(), 2);
    EXPECT_EQ(s.value(), 2);
}

TEST_F(SliderTest, EveryValueChangeCarriesItsTouchPhase) {
    auto s = slider();
    std::vector<ValueChange> heard;
    s->onValueChange = [&](double v, TouchPhase p) { heard.push_back({v, p}); };
    ui->drag({34, 120}, {134, 120}, 0.3, 5);
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes.front().phase, TouchPhase::Began);
    // Grabbing the thumb already sends a change, although the value is still 0.
    EXPECT_EQ(changes.front().value, 0);
    EXPECT_EQ(changes.back().phase, TouchPhase::Ended);
    EXPECT_NEAR(changes.back().value, 0.5, 1e-9);
    // The bounds skip the first and last entries, which carry Began and Ended. Values in between
    // must rise strictly, so a repeated value would fail.
    for (size_t i = 1; i + 1 < changes.size(); ++i) {
        EXPECT_EQ(changes[i].phase, TouchPhase::Moved);
        EXPECT_GT(changes[i].value, changes[i - 1].value);
    }
    ASSERT_EQ(heard.size(), changes.size());
    EXPECT_EQ(heard.back().phase, TouchPhase::Ended);

    changes.clear();
    // When not continuous, the slider sends one change at the release, with the final value. The
    // drag starts at x = 134 because the first one left the thumb there.
    s->setContinuous(false);
    ui->drag({134, 120}, {234, 120}, 0.3, 5);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].phase, TouchPhase::Ended);
    EXPECT_EQ(changes[0].value, 1);

    changes.clear();
    s->setContinuous(true);
    // A cancelled touch must end with Cancelled in place of Ended, so listeners can tell the two
    // apart.
    auto t = ui->touchDown({234, 120});
    ui->touchMove(t, {184, 120});
    ui->touchCancel(t);
    EXPECT_EQ(phases(), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Cancelled}));
}

TEST_F(SliderTest, OnlyTheThumbCanBeGrabbedAndTheGrabPointIsKept) {
    auto s = slider();
    s->setValue(0.25);  // thumb centre at x = 84
    // The thumb reaches 14 points either side of x = 84, so a touch at 200 is on the bare track
    // and must not move it. The empty list also shows that setValue() sends nothing.
    ui->drag({200, 120}, {230, 120});
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(s->value(), 0.25);
    ui->drag({90, 120}, {110, 120});  // grabbed 6 points right of the centre
    // The finger moves 20 points, so the value rises by 20 / 200 = 0.1 from 0.25. Centring the
    // thumb on the finger would give (110 - 34) / 200 = 0.38 instead.
    EXPECT_NEAR(s->value(), 0.35, 1e-9);
}

TEST_F(SliderTest, VerticalSliderGrowsUpwards) {
    auto s = slider(true);
    // The thumb's centre runs from y = 314 (minimum) up to y = 114.
    ui->drag({120, 314}, {120, 164});
    // Moving up from 314 to 164 covers 150 of the 200 points, hence 0.75.
    EXPECT_NEAR(s->value(), 0.75, 1e-9);
    // The point is in the slider's own coordinates: screen y 164 less the slider's top at 100 is
    // 64, and 20 is half its width.
    EXPECT_EQ(s->pointForValue(0.75), (Point{20, 64}));
    EXPECT_EQ(changes.back().phase, TouchPhase::Ended);
}

TEST_F(SliderTest, PopUpShowsTheDataSourceTextWhileDragging) {
    auto s = slider();
    auto source = std::make_shared<Percent>();
    std::vector<std::string> shown;
    // Collects the pop-up's text during the sends, which shows that it is already up and current
    // when the first change is reported.
    s->addTarget(ui::ValueChanged, [&](ui::Control&, ui::ControlEvent) {
        if (s->isPopUpVisible()) shown.push_back(s->popUpView()->text());
    });
    // Without a data source the number is shown with at most two decimals here: 0 as "0" and 0.126
    // as "0.13". This has to be checked before the source is set.
    EXPECT_EQ(s->popUpText(), "0");
    s->setValue(0.126);
    EXPECT_EQ(s->popUpText(), "0.13");
    s->setDataSource(source);
    s->setDelegate(source);

    // The value 0.126 puts the thumb's centre at 34 + 25.2 = 59.2, so this touch grabs it. Moving
    // 75 points adds 0.375, and 0.501 reads as "50%".
    auto t = ui->touchDown({59, 120});
    EXPECT_TRUE(s->isPopUpVisible());
    ui->touchMove(t, {134, 120});
    EXPECT_EQ(s->popUpText(), "50%");
    EXPECT_NEAR(s->popUpView()->frame().midX(), 114, 0.5);  // over the thumb (slider coordinates)
    EXPECT_LT(s->popUpView()->frame().maxY(), s->thumbRect().minY() + 0.5);
    ui->touchUp(t);
    EXPECT_FALSE(s->isPopUpVisible());
    EXPECT_EQ(source->notes, (std::vector<std::string>{"show", "hide"}));
    EXPECT_EQ(shown.front(), "13%");
    EXPECT_EQ(shown.back(), "50%");
}

TEST_F(SliderTest, DefaultValueIsClampedAndRestoredWithAnEndedChange) {
    auto s = slider();
    s->setMaximumValue(2);
    s->setDefaultValue(5);
    EXPECT_EQ(s->defaultValue(), 2);
    s->setDefaultValue(1.5);
    s->setValue(0.2);
    s->resetToDefaultValue();
    EXPECT_EQ(s->value(), 1.5);
    // One entry means that the reset alone was reported; the range, default and value set by code
    // sent nothing.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].phase, TouchPhase::Ended);
}

// Leaves the shared slider appearance as it found it (empty).
class SliderAppearanceTest : public SliderTest {
protected:
    // Runs even when a test stops at a failed assertion, so its colours can't leak into sliders of
    // later tests.
    void TearDown() override {
        Slider::appearance() = {};
        SliderTest::TearDown();
    }
};

TEST_F(SliderAppearanceTest, NewSlidersStartWithTheColoursSetThereAndOlderOnesKeepTheirs) {
    const graphics::Color orange = graphics::Color::rgba(1, 0.5, 0), purple = graphics::Color::rgba(0.5, 0, 0.5);
    // Made before the appearance is filled, this slider serves as the record of the default
    // colours.
    Slider before;
    Slider::appearance().minimumTrackTintColor = orange;
    Slider::appearance().thumbTintColor = purple;

    ValueTrackingSlider made;
    EXPECT_EQ(made.minimumTrackTintColor, orange);
    EXPECT_EQ(made.thumbTintColor, purple);
    EXPECT_EQ(made.maximumTrackTintColor, before.maximumTrackTintColor);  // not set there: the default
    EXPECT_NE(before.minimumTrackTintColor, orange);
    EXPECT_NE(before.thumbTintColor, purple);

    // Drawn with them: the thumb halfway, the track left of it filled.
    auto shown = add(std::make_shared<Slider>(Rect{20, 300, 228, 40}));
    shown->setValue(0.5);
    auto shot = ui->screenshot();
    // The thumb's rectangle is in slider coordinates and must be converted before it can address
    // pixels of the screenshot. Its centre lands at x = 20 + 14 + 100 = 134, and the track sample
    // at 120 - 20 = 100.
    Rect thumb = shown->convertRectTo(shown->thumbRect(), nullptr);
    controltest::expectColor(*shot, int(thumb.midX()), int(thumb.midY()), purple);
    controltest::expectColor(*shot, int(thumb.minX()) - 20, int(thumb.midY()), orange);

    // This reset is part of the test: a slider made after it must get the defaults back.
    Slider::appearance() = {};
    Slider after;
    EXPECT_EQ(after.minimumTrackTintColor, before.minimumTrackTintColor);
    EXPECT_EQ(after.thumbTintColor, before.thumbTintColor);
}

}  // namespace
