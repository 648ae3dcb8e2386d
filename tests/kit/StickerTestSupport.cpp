/*
 * Builds the small test picture, reads pixels back as plain RGB, plays a rotation gesture on a
 * sticker's handle and sets up the canvas the sticker tests work on. Gestures are computed in
 * window coordinates, so canvas points are converted before they reach the driver.
 */
#include "tests/kit/StickerTestSupport.h"

#include <algorithm>
#include <cmath>

namespace velta::kittest {

bool RecordingStickerDelegate::heard(const std::string& message) const {
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

graphics::ImagePtr quadrantPicture() {
    auto picture = graphics::Image::create(4, 2);
    // Pixels are 0xAARRGGBB, so 0xFFFF0000 is opaque red.
    const uint32_t top[4] = {0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    for (int x = 0; x < 4; ++x) {
        picture->row(0)[x] = top[x];
        picture->row(1)[x] = 0xFF0000FF;
    }
    picture->markDirty();
    return picture;
}

uint32_t rgbAt(const graphics::Image& image, int x, int y) {
    auto c = image.colorAt(x, y);
    // Rounds to the nearest step after clamping: 1.0 gives 255 and 0.5 gives 128.
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

void turnWithCorner(ui::TestDriver& driver, const ui::View& layer, const ui::ViewPtr& handle, double degrees) {
    foundation::Point centre = layer.superview()->convertPointTo(layer.center(), nullptr);
    foundation::Point corner = driver.centerOf(handle);
    double radius = std::hypot(corner.x - centre.x, corner.y - centre.y) + 12;
    // With y growing downwards, a larger angle is further clockwise on screen.
    double start = std::atan2(corner.y - centre.y, corner.x - centre.x);
    auto at = [&](double a) { return foundation::Point{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}; };
    auto touch = driver.touchDown(corner);
    driver.advance(0.02);
    driver.touchMove(touch, at(start));
    constexpr int kSteps = 30;
    // The turn is cut into 30 equal moves at constant radius; 93 degrees makes 3.1 degrees a move.
    for (int i = 1; i <= kSteps; ++i) {
        driver.advance(0.02);
        driver.touchMove(touch, at(start + degrees * i / kSteps * M_PI / 180));
    }
    driver.touchUp(touch);
    driver.settle();
}

void expectRectNear(const foundation::Rect& actual, const foundation::Rect& expected, double tolerance) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

void CanvasTest::SetUp() {
    AppTest::SetUp();
    driver_ = std::make_unique<ui::TestDriver>();
    auto screen = std::make_shared<ui::ViewController>();
    screen->loadViewIfNeeded();
    canvas_ = std::make_shared<ui::View>(foundation::Rect{0, 0, 300, 300});
    screen->view()->addSubview(canvas_);
    driver_->show(screen);
}

void CanvasTest::TearDown() {
    driver_.reset();
    AppTest::TearDown();
}

StickerViewPtr CanvasTest::place(graphics::ImagePtr image, foundation::Rect frame, bool color) {
    auto sticker = StickerView::initWithStickerImage(std::move(image), color, frame);
    // Stickers made here share one recording delegate, so a test that places several has to clear
    // `messages` between them.
    sticker->setDelegate(delegate_);
    canvas_->addSubview(sticker);
    // Layout and animations are finished before the caller measures or touches the sticker.
    driver_->settle();
    return sticker;
}

foundation::Point CanvasTest::windowPoint(const ui::View& view, foundation::Point local) const {
    return view.convertPointTo(local, nullptr);
}

}  // namespace velta::kittest
