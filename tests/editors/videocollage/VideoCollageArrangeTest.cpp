// Arranging the video collage's cells by hand: a cell dragged onto another
// trades places with it (the containers keep their content and trade
// tags), dropped anywhere else it comes back; the inner gap, corner and
// shadow sliders.

#include "editors/videocollage/VideoCollageRules.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toast.h"
#include "tests/editors/videocollage/VideoCollageFixture.h"

namespace velta::videocollagetest {
namespace {

using foundation::Point;
using foundation::Rect;

// Drives a loaded collage through window touches and slider handlers, then compares what is on the
// canvas with frames computed by VideoCollageRules::cellFrames. Cell i is found by tag 1000 + i,
// and its data sits at index i of cellPlayback and arrayVideoURLs, so the tests check that tags
// and arrays stay in step. The fixture's clock has to be moved on after a gesture or a re-layout
// before results are read.
const std::vector<std::string> kRow = {"7_7_98_306", "111_7_98_306", "215_7_98_306"};

class VideoCollageArrangeTest : public VideoCollageTest {
protected:
    // Touches are given in window points, so a point in a view's own coordinates has to be
    // converted first.
    Point onScreen(const ui::View& view, Point point) { return view.convertPointTo(point, driver_->window().get()); }
    // A long press on cell `from`, carried to `to` (window points) and let go.
    void drag(VideoCollageViewController& collage, size_t from, Point to) {
        // A failed ASSERT here leaves this helper only; the calling test goes on and fails at its
        // own checks.
        auto cell = collage.viewMain->viewWithTag(1000 + int(from));
        ASSERT_TRUE(cell);
        Point start = onScreen(*cell, {cell->bounds().width() / 2, cell->bounds().height() / 2});
        auto touch = driver_->touchDown(start);
        // The finger rests before the first move, because the press has to be recognised as long
        // before it can carry the cell.
        driver_->advance(0.4);
        // Five even steps: from x = 50 to x = 250 the touch passes 90, 130, 170 and 210, and the
        // fifth step lands on the target.
        for (int step = 1; step <= 5; ++step) {
            driver_->touchMove(touch, {start.x + (to.x - start.x) * step / 5, start.y + (to.y - start.y) * step / 5});
            driver_->advance(0.05);
        }
        driver_->touchUp(touch);
        pass(1);
    }
    // Taps the cell of `strip` labelled `label`, scrolled into view.
    void tapCell(ui::CollectionView& strip, const std::string& label) {
        int count = strip.dataSource()->numberOfItems(strip, 0);
        for (int i = 0; i < count; ++i) {
            // Scrolling is not animated and is settled before the cell is asked for; an item that
            // still has no cell is passed over by the null check below.
            strip.scrollToItem({0, i}, ui::ScrollPositionCenteredHorizontally, false);
            driver_->settle();
            auto cell = strip.cellForItem({0, i});
            if (cell && cell->accessibilityLabel() == label) {
                driver_->tap(cell);
                pass(1);
                return;
            }
        }
        // Records a failure without stopping the test, so later expectations may fail as a
        // consequence.
        ADD_FAILURE() << "no cell " << label;
    }
};

TEST_F(VideoCollageArrangeTest, ACellDroppedOnAnotherTradesPlacesElseItComesBack) {
    auto red = addPhoto("red.jpg", 80, 60, graphics::Color::rgba(1, 0, 0));
    auto green = addPhoto("green.jpg", 80, 60, graphics::Color::rgba(0, 1, 0));
    auto blue = addPhoto("blue.jpg", 80, 60, graphics::Color::rgba(0, 0, 1));
    auto collage = open({red, green, blue}, kRow);
    ASSERT_TRUE(collage && collage->isLoaded());
    auto frames = VideoCollageRules::cellFrames(kRow, 0, collage->viewMain->bounds().size);
    // Reads the asset ids afresh at each call, which shows the order of the data independently of
    // the views.
    auto order = [&] {
        std::vector<std::string> ids;
        for (const auto& cell : collage->arrayVideoURLs) ids.push_back(cell->asset);
        return ids;
    };
    // Copied before any drag. The cases that put the cell back run first, so this is still the
    // starting order when the swap is tried.
    const auto original = order();
    auto middleOf = [&](size_t cell) {
        auto view = collage->viewMain->viewWithTag(1000 + int(cell));
        return onScreen(*view, {view->bounds().width() / 2, view->bounds().height() / 2});
    };

    struct Case {
        const char* what;
        Point to;
        bool swaps;
    };
    // The targets are worked out once, before the first drag. The gap case aims 2 points right of
    // the first cell's edge, and the outside case 30 points above the canvas. The swapping case
    // must stay last, since expectations start from the original order each time.
    const Case cases[] = {
        {"onto itself", middleOf(0), false},
        {"onto the gap between cells", onScreen(*collage->viewMain, {frames[0].maxX() + 2, frames[0].midY()}), false},
        {"outside the canvas", onScreen(*collage->viewMain, {frames[0].midX(), -30}), false},
        {"onto the third cell", middleOf(2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The container and its content are held from before the drag, so that the later checks
        // compare the same objects and not lookalikes.
        auto moved = collage->viewMain->viewWithTag(1000);
        auto content = collage->cellPlayback[0].content;
        drag(*collage, 0, c.to);
        auto expected = original;
        // Red, green, blue becomes blue, green, red: the two cells trade places and the middle one
        // does not shift along.
        if (c.swaps) std::swap(expected[0], expected[2]);
        EXPECT_EQ(order(), expected);
        // Item i is in the container tagged 1000 + i, at frame i.
        for (size_t i = 0; i < 3; ++i) {
            auto cell = collage->viewMain->viewWithTag(1000 + int(i));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->frame(), frames[i]) << "cell " << i;
            EXPECT_EQ(cell->alpha(), 1) << "cell " << i;
            // Ties the container found by tag to the playback entry of the same index; trading the
            // tags without the entries would fail here.
            EXPECT_EQ(cell->subviews().front(), collage->cellPlayback[i].scroll) << "cell " << i;
        }
        if (c.swaps) {
            EXPECT_EQ(collage->viewMain->viewWithTag(1002), moved);
            EXPECT_EQ(collage->cellPlayback[2].content, content);
            // Until the next re-layout it zooms in no further than it must to cover the cell.
            const auto& scroll = *collage->cellPlayback[2].scroll;
            // With a minimum zoom of 0.8 the maximum is 1.0; with a minimum of 1.4 it is 1.4,
            // which leaves no room to zoom.
            EXPECT_EQ(scroll.maximumZoomScale(), std::max(1.0, scroll.minimumZoomScale()));
            EXPECT_EQ(scroll.zoomScale(), scroll.minimumZoomScale());
        } else {
            EXPECT_EQ(collage->viewMain->viewWithTag(1000), moved);
        }
        // Nothing is left floating on the canvas.
        size_t views = 0;
        // The cells carry tags 1000 to 1002, so a view with tag 0 counts as a leftover of the
        // drag.
        for (const auto& view : collage->viewMain->subviews()) views += view->tag() == 0 ? 1 : 0;
        EXPECT_EQ(views, 0u);
    }
}

TEST_F(VideoCollageArrangeTest, TheLayoutSlidersShrinkRoundAndShadeEveryCell) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addPhoto("b.jpg", 60, 80)}, {"7_7_150_306", "164_7_150_306"});
    ASSERT_TRUE(collage && collage->isLoaded());
    // Taken before the sliders move, as the baseline for both rounds of checks.
    auto frames = VideoCollageRules::cellFrames(collage->arrSelectedFrames, 0, collage->viewMain->bounds().size);
    // The gap is a share of the first cell's shorter side, taken off width and height alike. A 150
    // by 306 cell at 0.2 loses 30 points each way and becomes 120 by 276, with 15 points gone from
    // each side.
    double smallest = std::min(frames[0].width(), frames[0].height());

    collage->sliderLayoutWidth->setValue(0.2);
    collage->sliderLayoutWidthValueChanged();
    collage->sliderLayoutRadius->setValue(8);
    collage->sliderLayoutShadow->setValue(4);
    // Radius and shadow are both set before this single call, which has to apply the two together.
    collage->sliderLayoutCornerValueChanged();
    auto check = [&](const std::string& when) {
        for (int i = 0; i < 2; ++i) {
            auto cell = collage->viewMain->viewWithTag(1000 + i);
            Rect f = cell->frame();
            EXPECT_NEAR(f.width(), frames[size_t(i)].width() - smallest * 0.2, 1e-6) << when;
            EXPECT_NEAR(f.height(), frames[size_t(i)].height() - smallest * 0.2, 1e-6) << when;
            // The middle stays where it was, so the cell shrinks evenly about its centre.
            EXPECT_NEAR(f.midX(), frames[size_t(i)].midX(), 1e-6) << when;
            EXPECT_NEAR(f.midY(), frames[size_t(i)].midY(), 1e-6) << when;
            EXPECT_EQ(cell->cornerRadius(), 8) << when;
            EXPECT_EQ(cell->shadow().radius, 4) << when;
            auto scroll = collage->cellPlayback[size_t(i)].scroll;
            // The scroll view fills the shrunken cell and does the clipping, with the same corner.
            // The shadow belongs to the container, where clipping would cut it off.
            EXPECT_EQ(scroll->frame().size, f.size) << when;
            EXPECT_TRUE(scroll->clipsToBounds()) << when;
            EXPECT_EQ(scroll->cornerRadius(), 8) << when;
        }
    };
    check("after the sliders");
    // A later re-layout keeps what the sliders show.
    collage->selectRatio(0);
    pass(0.5);
    check("after a re-layout");
    // The text runs from 0 to 100 over the slider's range, whatever its maximum value is.
    EXPECT_EQ(collage->sliderStringForValue(*collage->sliderLayoutWidth, 0), "0");
    EXPECT_EQ(collage->sliderStringForValue(*collage->sliderLayoutWidth, collage->sliderLayoutWidth->maximumValue()),
              "100");
}

TEST_F(VideoCollageArrangeTest, TheMenuOpensTheRatioStripAndTheLayoutChooser) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addPhoto("b.jpg", 60, 80)}, {"7_7_150_306", "164_7_150_306"});
    ASSERT_TRUE(collage && collage->isLoaded());

    tapCell(*collage->collectionVw, "Ratio");
    EXPECT_TRUE(collage->isPanelShown(collage->viewRatio));
    tapCell(*collage->collectionVwRatio, "2:1");
    EXPECT_EQ(collage->selectedRatio, 6u);
    // Read after the ratio has changed, because the layout chosen below is checked against frames
    // for this 2:1 canvas.
    auto canvas = collage->viewMain->bounds().size;
    EXPECT_NEAR(canvas.width / canvas.height, 2, 1e-6);
    driver_->tap(driver_->findByTitle("Done"));
    pass(1);
    EXPECT_FALSE(collage->isPanelShown(collage->viewRatio));

    tapCell(*collage->collectionVw, "Layout");
    ASSERT_TRUE(collage->isPanelShown(collage->viewLayout));
    ASSERT_GE(collage->arrayLayout.size(), 2u);
    // Labels count from one, so "Layout 2" is the entry at index 1.
    tapCell(*collage->collectionVwLayout, "Layout 2");
    EXPECT_EQ(collage->arrSelectedFrames, collage->arrayLayout[1]);
    auto frames = VideoCollageRules::cellFrames(collage->arrayLayout[1], 0, canvas);
    EXPECT_EQ(collage->viewMain->viewWithTag(1001)->frame(), frames[1]);

    // A tap on a cell selects it and opens its tools in place of the panel.
    driver_->tap(collage->viewMain->viewWithTag(1000));
    pass(0.5);
    // The selection is the scroll view inside the tapped container, and the border that marks it
    // is drawn there too.
    EXPECT_EQ(collage->selectedView, collage->cellPlayback[0].scroll);
    EXPECT_EQ(collage->selectedView->borderWidth(), 5);
    EXPECT_FALSE(collage->isPanelShown(collage->viewLayout));
    EXPECT_TRUE(collage->isPanelShown(collage->viewAdjust));
}

}  // namespace
}  // namespace velta::videocollagetest
