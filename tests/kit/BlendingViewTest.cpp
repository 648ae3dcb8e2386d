/*
 * Checks a view that blends an overlay picture with whatever lies beneath it, by putting it on a
 * screen, taking a screenshot and comparing pixels with colours worked out by hand. CanvasScreen
 * lays a photo and the blend view on the same frame, so one point names the same spot in the
 * photo, the overlay and the screen. The fixture turns such points into screenshot pixels and
 * compares channels within a tolerance. The tests then vary mode, opacity and eraser strokes, and
 * the last one drives the whole canvas screen through its buttons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "kit/BlendCanvasViewController.h"
#include "kit/BlendingView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestColors.h"

namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;
using graphics::ImagePtr;
using velta::BlendingView;

using testsupport::level;

// A screen with a photo and a blend view over it, both at `frame`.
class CanvasScreen : public ui::ViewController {
public:
    CanvasScreen(ImagePtr photo, std::shared_ptr<BlendingView> blend, Rect frame)
        : photo_(std::move(photo)), blend_(std::move(blend)), frame_(frame) {}
    const char* className() const override { return "CanvasScreen"; }

protected:
    void loadView() override {
        auto root = std::make_shared<ui::View>(Rect{{0, 0}, ui::Window::defaultScreenSize()});
        root->setBackgroundColor(Color::whiteColor());
        auto photoView = std::make_shared<ui::ImageView>(frame_);
        photoView->setImage(photo_);
        root->addSubview(photoView);
        // The tests create the blend view without a frame, so it gets its place here. It has to be
        // added after the photo: later subviews lie on top, and the blend needs the photo
        // underneath as its backdrop.
        blend_->setFrame(frame_);
        root->addSubview(blend_);
        setView(root);
    }

private:
    ImagePtr photo_;
    std::shared_ptr<BlendingView> blend_;
    Rect frame_;
};

class BlendingViewTest : public testsupport::AppTest {
protected:
    const Rect frame_{20, 100, 300, 200};
    // Colour at a point of the blend view in window pixels (screenshot at scale 1).
    Color shownAt(ui::TestDriver& ui, Point inView) {
        // At scale 1 a window point is one pixel, so adding the frame's origin is the whole
        // conversion. The point {150, 100} in the view reads pixel (170, 200) of the screenshot.
        auto shot = ui.screenshot(1);
        return shot->colorAt(static_cast<int>(frame_.origin.x + inView.x), static_cast<int>(frame_.origin.y + inView.y));
    }
    // Compares red, green and blue only. Alpha is left out, so a test that cares about
    // transparency has to check it on its own.
    static void expectNear(Color got, Color want, int tolerance, const std::string& where) {
        EXPECT_NEAR(level(got.r), level(want.r), tolerance) << "red " << where;
        EXPECT_NEAR(level(got.g), level(want.g), tolerance) << "green " << where;
        EXPECT_NEAR(level(got.b), level(want.b), tolerance) << "blue " << where;
    }
};

TEST_F(BlendingViewTest, MultiplyAtHalfOverAPhotoWithAnEraserStroke) {
    const Size size = frame_.size;
    // Both pictures are made at the frame's size, which lets the loops below read photo, overlay
    // and screen with the same x and y.
    auto photo = velta::BlendCanvasViewController::samplePhoto(size, 1);
    auto overlay = velta::BlendCanvasViewController::sampleOverlay(size, 1);
    auto blend = BlendingView::initWithImage(overlay, 1, 0.5);
    ui::TestDriver ui;
    ui.show(std::make_shared<CanvasScreen>(photo, blend, frame_));
    blend->setIsEraserMode(true);
    // A stroke across the middle of the view, left to right.
    ui.drag({frame_.origin.x + 40, frame_.origin.y + 100}, {frame_.origin.x + 260, frame_.origin.y + 100}, 0.3, 20);
    ui.advance(0.5);
    // Redrawing must not take the view's own earlier drawing for the canvas.
    for (int i = 0; i < 3; ++i) {
        // Sets the opacity it already has, so the expected colours stay the same while the view is
        // made to draw again. If an earlier result were taken for the canvas, the multiply would
        // pile up: a photo value of 0.8 under an overlay of 0.5 gives 0.6 once, but 0.45 when 0.6
        // is blended again.
        blend->changeAlphaBlend(0.5);
        ui.screenshot(1);
    }
    auto shot = ui.screenshot(1);
    // The stroke runs from x = 40 to 260 in the view, so samples from 50 to 250 stay 10 points
    // clear of its ends. Rows 98 to 102 lie in the erased middle, while the rows further down are
    // at least 60 points away from it.
    for (int x = 50; x <= 250; x += 10) {
        for (int dy : {-2, 0, 2}) {
            const int px = static_cast<int>(frame_.origin.x) + x, py = static_cast<int>(frame_.origin.y) + 100 + dy;
            expectNear(shot->colorAt(px, py), photo->colorAt(x, 100 + dy), 1,
                       "on the stroke at " + std::to_string(x) + "," + std::to_string(100 + dy));
        }
        for (int y : {10, 40, 160, 190}) {
            const Color p = photo->colorAt(x, y), o = overlay->colorAt(x, y);
            // Half the photo plus half the product of photo and overlay, which is multiply at
            // opacity 0.5. With p = 0.8 and o = 0.5 that is 0.4 + 0.2 = 0.6.
            const Color want = Color::rgba(0.5 * p.r + 0.5 * p.r * o.r, 0.5 * p.g + 0.5 * p.g * o.g,
                                           0.5 * p.b + 0.5 * p.b * o.b);
            expectNear(shot->colorAt(static_cast<int>(frame_.origin.x) + x, static_cast<int>(frame_.origin.y) + y),
                       want, 2, "away from the stroke at " + std::to_string(x) + "," + std::to_string(y));
        }
    }
    EXPECT_FALSE(blend->eraserPath().isEmpty());
}

TEST_F(BlendingViewTest, BlendModesAndOpacityOverWhatLiesBeneath) {
    // The channels are chosen to reach both sides of the formulas below. S is smaller than D in
    // red but larger in green and blue, which separates darken from lighten. D is above 0.5 only
    // in red and S is below 0.5 only in red, so overlay and hard light each go through both of
    // their branches.
    const Color d = Color::rgba(0.8, 0.4, 0.2), s = Color::rgba(0.3, 0.6, 0.9);
    auto blend = BlendingView::initWithImage(graphics::Image::filled(30, 20, s), 0, 1);
    ui::TestDriver ui;
    ui.show(std::make_shared<CanvasScreen>(graphics::Image::filled(300, 200, d), blend, frame_));
    using F = std::function<double(double, double)>;  // B(S, D) per channel
    const F screen = [](double a, double b) { return a + b - a * b; };
    struct Case {
        int32_t mode;
        const char* name;
        F mix;
    };
    // Overlay branches on D and hard light on S. For overlay, red has D = 0.8 and gives
    // screen(0.3, 0.6) = 0.72, while green has D = 0.4 and gives 0.6 * 0.8 = 0.48. Clear returns
    // D, so the expected pixel is the bare photo at each opacity. Numbers outside the known modes
    // must act as normal. Two entries hold a reference to screen, which therefore has to outlive
    // the table.
    const Case cases[] = {
        {0, "normal", [](double a, double) { return a; }},
        {1, "multiply", [](double a, double b) { return a * b; }},
        {2, "screen", screen},
        {3, "overlay", [&](double a, double b) { return b <= 0.5 ? a * 2 * b : screen(a, 2 * b - 1); }},
        {4, "darken", [](double a, double b) { return std::min(a, b); }},
        {5, "lighten", [](double a, double b) { return std::max(a, b); }},
        {9, "hard light", [&](double a, double b) { return a <= 0.5 ? b * 2 * a : screen(b, 2 * a - 1); }},
        {10, "difference", [](double a, double b) { return std::abs(a - b); }},
        {11, "exclusion", [](double a, double b) { return a + b - 2 * a * b; }},
        {16, "clear", [](double, double b) { return b; }},

        {99, "a number no mode has: normal", [](double a, double) { return a; }},
        {-4, "a negative number: normal", [](double a, double) { return a; }},
    };
    for (double alpha : {1.0, 0.5, 0.0}) {
        blend->changeAlphaBlend(alpha);
        // Plus lighter adds the source as drawn, at its opacity: R = min(1, a S + D).
        blend->changeBlendMode(27);
        // Kept out of the table because the opacity scales S before the sum is clamped, instead of
        // mixing a finished blend with D. At 0.5, red gives 0.15 + 0.8 = 0.95, where the table's
        // formula would give 0.4 + 0.5 = 0.9.
        auto plus = [&](double a, double b) { return std::min(1.0, alpha * a + b); };
        expectNear(shownAt(ui, {150, 100}), Color::rgba(plus(s.r, d.r), plus(s.g, d.g), plus(s.b, d.b)), 2,
                   "plus lighter at " + std::to_string(alpha));
        for (const auto& c : cases) {
            blend->changeBlendMode(c.mode);
            // Mixes the full-strength blend with the backdrop by opacity. Multiply at 0.5 gives
            // red 0.8 * 0.5 + 0.5 * 0.24 = 0.52, and at 0 each mode must leave D as it is.
            auto mix = [&](double a, double b) { return b * (1 - alpha) + alpha * c.mix(a, b); };
            expectNear(shownAt(ui, {150, 100}), Color::rgba(mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b)), 2,
                       std::string(c.name) + " at " + std::to_string(alpha));
        }
    }
    blend->changeAlphaBlend(std::nan(""));
    EXPECT_EQ(blend->alphaBlend, 1) << "an opacity that is not a number draws fully";
}

TEST_F(BlendingViewTest, TheEraserOnlyWorksInEraserModeAndItsStrokesStay) {
    const Color d = Color::rgba(0.1, 0.5, 0.9), s = Color::rgba(0.9, 0.9, 0.1);
    auto blend = BlendingView::initWithImage(graphics::Image::filled(30, 20, s), 0, 1);
    ui::TestDriver ui;
    ui.show(std::make_shared<CanvasScreen>(graphics::Image::filled(300, 200, d), blend, frame_));
    const double x0 = frame_.origin.x, y0 = frame_.origin.y;

    ui.drag({x0 + 30, y0 + 50}, {x0 + 270, y0 + 50});
    expectNear(shownAt(ui, {150, 50}), s, 1, "a drag with the eraser off changes nothing");
    EXPECT_TRUE(blend->eraserPath().isEmpty());

    blend->setIsEraserMode(true);
    ui.drag({x0 + 30, y0 + 100}, {x0 + 270, y0 + 100});
    // The strokes are 50 points apart, so none can reach another's samples. Only the one at y =
    // 100 is made with the eraser on.
    blend->setIsEraserMode(false);
    ui.drag({x0 + 30, y0 + 150}, {x0 + 270, y0 + 150});
    blend->changeBlendMode(1);  // a redraw after the eraser went off
    auto shot = ui.screenshot(1);
    auto at = [&](double x, double y) { return shot->colorAt(static_cast<int>(x0 + x), static_cast<int>(y0 + y)); };
    // This comes to (0.09, 0.45, 0.09) against a photo of (0.1, 0.5, 0.9). Red barely differs, so
    // blue is the channel that tells erased from blended, and the edge check below uses it.
    const Color multiplied = Color::rgba(s.r * d.r, s.g * d.g, s.b * d.b);
    expectNear(at(150, 100), d, 1, "the erased band shows the photo");
    expectNear(at(150, 103), d, 1, "the band is about 10 points wide");
    expectNear(at(150, 150), multiplied, 2, "the stroke made with the eraser off left nothing");
    expectNear(at(150, 130), multiplied, 2, "the band's soft edge ends well before 30 points");
    // Between the cleared middle and the untouched blend, the edge is soft.
    const double edge = at(150, 110).b;
    EXPECT_GT(edge, multiplied.b + 0.02);
    EXPECT_LT(edge, d.b - 0.02);
}

TEST_F(BlendingViewTest, AloneItDrawsTheOverlayAndItCapturesOtherViews) {
    // The picture is 10 by 10 but the view is 40 by 40, so the sample at (20, 20) has colour only
    // if the overlay is stretched over the view.
    auto blend = BlendingView::initWithImage(graphics::Image::filled(10, 10, Color::rgba(0.2, 0.4, 0.6)), 1, 1);
    blend->setFrame({0, 0, 40, 40});
    auto picture = ui::snapshot(*blend, 1);
    ASSERT_TRUE(picture);
    // Multiply over nothing leaves the overlay itself.
    expectNear(picture->colorAt(20, 20), Color::rgba(0.2, 0.4, 0.6), 1, "alone");
    EXPECT_EQ(level(picture->colorAt(20, 20).a), 255);

    // A picture of another view from a given origin, the blend view's size.
    auto other = std::make_shared<ui::ImageView>(Rect{0, 0, 50, 50});
    other->setImage(graphics::Image::filled(50, 50, Color::rgba(0.9, 0.1, 0.1)));
    // Only the origin of the rectangle counts: its 5 by 5 size is ignored and the result is 40 by
    // 40. Pixel (5, 5) shows point (35, 35) of the other view, and pixel (30, 30) would be (60,
    // 60), past its 50-point edge.
    auto captured = blend->captureView(*other, {30, 30, 5, 5}, 1);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->pixelWidth(), 40);
    EXPECT_EQ(captured->pixelHeight(), 40);
    expectNear(captured->colorAt(5, 5), Color::rgba(0.9, 0.1, 0.1), 1, "inside the other view");
    EXPECT_EQ(level(captured->colorAt(30, 30).a), 0) << "beyond the other view nothing is drawn";
}

TEST_F(BlendingViewTest, TheCanvasScreenSwitchesModesAndTheEraser) {
    auto screen = std::dynamic_pointer_cast<velta::BlendCanvasViewController>(
        ui::ScreenFactory::instantiate("Kit", "BlendCanvas"));
    ASSERT_TRUE(screen);
    ui::TestDriver ui;
    ui.show(screen);
    EXPECT_EQ(screen->blendingView->blendMode, 1);
    ui.tap(ui.findByTitle("Mode"));
    EXPECT_EQ(screen->blendingView->blendMode, 2);
    EXPECT_EQ(screen->modeLabel->text(), "Screen");
    ui.tap(ui.findByTitle("Eraser"));
    EXPECT_TRUE(screen->blendingView->isEraserMode);
    EXPECT_TRUE(screen->eraserButton->isSelected());
    // The driver works in window coordinates, so the bounds are converted first. The 20-point
    // inset keeps both ends of the drag inside the view.
    const auto frame = screen->blendingView->convertRectTo(screen->blendingView->bounds(), nullptr);
    ui.drag({frame.minX() + 20, frame.midY()}, {frame.maxX() - 20, frame.midY()});
    EXPECT_FALSE(screen->blendingView->eraserPath().isEmpty());
    ui.tap(ui.findByTitle("Eraser"));
    EXPECT_FALSE(screen->blendingView->isEraserMode);
    // With the tap above, 28 taps bring mode 1 back to 1. That fits a round of modes 0 to 27: 25
    // taps from 2 to 27, one to 0 and one to 1.
    for (int i = 0; i < 27; ++i) ui.tap(ui.findByTitle("Mode"));
    EXPECT_EQ(screen->blendingView->blendMode, 1) << "the modes go round";
}

}  // namespace
