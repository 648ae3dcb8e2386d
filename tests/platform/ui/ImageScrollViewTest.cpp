// The zoomable picture view (aspect-fill minimum, maximum never below it)
// and the overlay that hands its touches to the view beneath.

#include "platform/ui/ImageScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TouchForwardingView.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/AppTest.h"

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Each side gives a ratio of view to picture, here 300 / 600 = 0.5 and 300 / 1200 = 0.25. Fitting
// takes the smaller and filling the larger. A side of zero in either the view or the picture gives
// 0, so there is no division by it.
TEST(ImageScrollViewZoom, MinimumZoomFitsOrFillsThePicture) {
    struct Case { Size bounds, picture; bool fill; double minimum; };
    const Case cases[] = {
        {{300, 300}, {600, 1200}, false, 0.25},
        {{300, 300}, {600, 1200}, true, 0.5},
        {{200, 300}, {100, 100}, false, 2},
        {{200, 300}, {100, 100}, true, 3},
        {{300, 300}, {0, 100}, true, 0},
        {{0, 300}, {100, 100}, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ui::ImageScrollView::minimumZoomFor(c.bounds, c.picture, c.fill), c.minimum)
            << c.picture.width << "x" << c.picture.height << (c.fill ? " fill" : " fit");
}

// Puts a 300 x 300 scroll view at (50, 100) on a 400 x 800 screen. The base class has to set up
// first, because it provides the screen that the view is added to.
class ImageScrollViewTest : public controltest::ScreenTest {
protected:
    ImageScrollViewTest() : ScreenTest(Size{400, 800}) {}
    void SetUp() override {
        ScreenTest::SetUp();
        scroll = std::make_shared<ui::ImageScrollView>(Rect{50, 100, 300, 300});
        screen->view()->addSubview(scroll);
    }
    std::shared_ptr<ui::ImageScrollView> scroll;
};

TEST_F(ImageScrollViewTest, AspectFillKeepsThePictureOverTheWholeView) {
    struct Case { const char* name; int width, height; bool fill; double minimum, maximum; };
    const Case cases[] = {
        {"tall photo, fill", 600, 1200, true, 0.5, 3},
        {"tall photo, fit", 600, 1200, false, 0.25, 3},
        // A small picture needs more than the usual maximum to cover.
        {"small photo, fill", 20, 10, true, 30, 30},
    };
    // One scroll view serves all the cases, so each new picture must also replace the zoom limits
    // and the scale left by the one before.
    for (const auto& c : cases) {
        scroll->setAspectFill(c.fill);
        scroll->displayImage(graphics::Image::filled(c.width, c.height, graphics::Color::rgba(0, 1, 0)));
        ui->settle();
        ASSERT_TRUE(scroll->zoomView()) << c.name;
        EXPECT_DOUBLE_EQ(scroll->minimumZoomScale(), c.minimum) << c.name;
        EXPECT_DOUBLE_EQ(scroll->maximumZoomScale(), c.maximum) << c.name;
        EXPECT_DOUBLE_EQ(scroll->zoomScale(), c.minimum) << c.name;
        // The frame is the picture at its current zoom. Filling makes the tall photo 300 x 600 and
        // the small one, at 30, 600 x 300. Fitting makes the tall photo 150 x 300, which leaves
        // room at the sides and so has to be centred at x = 150.
        const Rect shown = scroll->zoomView()->frame();
        if (c.fill) {
            EXPECT_GE(shown.width(), 300 - 1e-9) << c.name;
            EXPECT_GE(shown.height(), 300 - 1e-9) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(shown.midX(), 150) << c.name << ": centred";
        }
        // Zooming out below the minimum is refused.
        scroll->setZoomScale(c.minimum / 4);
        // The request for a quarter of the minimum is held at the minimum.
        EXPECT_DOUBLE_EQ(scroll->zoomScale(), c.minimum) << c.name;
    }
    scroll->displayImage(nullptr);
    EXPECT_FALSE(scroll->zoomView());
    // The scroll view may keep other subviews of its own, so the check is only that no picture
    // view is left among them.
    EXPECT_TRUE(scroll->subviews().empty() ||
                std::none_of(scroll->subviews().begin(), scroll->subviews().end(),
                             [](const ui::ViewPtr& v) { return std::string(v->className()) == "ImageView"; }));
}

TEST_F(ImageScrollViewTest, TheOverlayHandsItsTouchesToTheReceiver) {
    // At the minimum zoom of 0.5 the picture is 300 x 600 in a view 300 high, which leaves 300
    // points to pan through.
    scroll->setAspectFill(true);
    scroll->displayImage(graphics::Image::filled(600, 1200, graphics::Color::rgba(0, 1, 0)));
    auto overlay = std::make_shared<ui::TouchForwardingView>(Rect{0, 0, 400, 800});
    screen->view()->addSubview(overlay);
    ui->settle();
    // Without a receiver the overlay takes nothing, and what lies beneath
    // is not reached through it either.
    EXPECT_EQ(overlay->hitTest({200, 250}), nullptr);

    overlay->setReceiver(scroll);
    // The point lies inside the scroll view as well as the overlay, and the hit is the receiver
    // itself, not the overlay.
    EXPECT_EQ(overlay->hitTest({200, 250}), scroll);
    EXPECT_EQ(overlay->hitTest({-5, 250}), nullptr) << "outside the overlay";
    const Point before = scroll->contentOffset();
    ui->drag({200, 350}, {200, 200});  // drag up: the picture pans down its length
    ui->advance(2);
    // The drag covers 150 points. Asking for more than 50 proves that it reached the scroll view
    // without fixing the exact distance.
    EXPECT_GT(scroll->contentOffset().y, before.y + 50);
}

}  // namespace
