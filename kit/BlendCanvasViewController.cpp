/*
 * Builds a square canvas holding a generated photo and a BlendingView, with controls beneath that
 * drive the blend view. The blend view holds the state: the current mode and the eraser flag are
 * read back from it on each tap, and the label and button only mirror them. The canvas order
 * matters, because the blend view mixes its overlay with what was added before it.
 */
#include "kit/BlendCanvasViewController.h"

#include <cmath>

#include "platform/foundation/Device.h"
#include "platform/graphics/Context.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Kit", "BlendCanvas", BlendCanvasViewController);

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

constexpr int32_t kFirstMode = 1;  // multiply
constexpr double kFirstOpacity = 0.5;
// Must equal the number of names in blendModeName. If it were larger than the list, the remaining
// entries would be null pointers and building a string from one is undefined.
constexpr int32_t kModeCount = 28;

}  // namespace

// Gives null when no drawing context can be made. Shapes are placed as fractions of the size, and
// later ones paint over earlier ones, so the order of the fills is part of the picture.
graphics::ImagePtr BlendCanvasViewController::samplePhoto(Size size, double scale) {
    auto ctx = graphics::Context::create(size, scale, true);
    if (!ctx) return nullptr;
    const double w = size.width, h = size.height;
    // Sky in bands, a sun, two hills and a lake: flat areas and edges.
    const int bands = 12;
    for (int i = 0; i < bands; ++i) {
        // Runs from exactly 0 in the first band to exactly 1 in the last, hence the division by 11
        // rather than 12. The colour goes from (0.25, 0.5, 0.95) to (0.85, 0.8, 0.7).
        double t = static_cast<double>(i) / (bands - 1);
        ctx->setFillColor(Color::rgba(0.25 + 0.6 * t, 0.5 + 0.3 * t, 0.95 - 0.25 * t));
        // Each band is one point taller than its share, so the next one overlaps it and no seam
        // shows where the edges fall between pixels.
        ctx->fillRect({0, h * 0.6 * i / bands, w, h * 0.6 / bands + 1});
    }
    ctx->setFillColor(Color::rgba(1, 0.85, 0.3));
    // Both sides come from the width, which keeps the sun round when the picture is not square.
    ctx->fillEllipse({w * 0.62, h * 0.12, w * 0.22, w * 0.22});
    ctx->setFillColor(Color::rgba(0.2, 0.55, 0.25));
    ctx->fillEllipse({-w * 0.3, h * 0.45, w * 1.0, h * 0.5});
    ctx->setFillColor(Color::rgba(0.35, 0.65, 0.2));
    ctx->fillEllipse({w * 0.3, h * 0.5, w * 1.0, h * 0.45});
    ctx->setFillColor(Color::rgba(0.1, 0.35, 0.6));
    ctx->fillRect({0, h * 0.8, w, h * 0.2});
    return ctx->makeImage();
}

graphics::ImagePtr BlendCanvasViewController::sampleOverlay(Size size, double scale) {
    auto ctx = graphics::Context::create(size, scale, true);
    if (!ctx) return nullptr;
    const double w = size.width, h = size.height;
    // Warm and cool diagonal stripes, like a light leak.
    const Color colours[] = {Color::rgba(1, 0.55, 0.2), Color::rgba(0.95, 0.3, 0.5), Color::rgba(0.4, 0.5, 1),
                             Color::rgba(0.95, 0.95, 0.6)};
    // Stripe i covers the points whose x + y lies between i and i + 1 stripe widths. As x + y
    // reaches at most w + h, eight stripes fill the picture: at 400 by 400 a stripe is 100 wide
    // and the eighth ends at 800, the bottom right corner. The last two fall outside.
    const double stripe = (w + h) / 8;
    for (int i = 0; i < 10; ++i) {
        graphics::Path p;
        double x = i * stripe - h;
        p.moveTo({x, h});
        p.lineTo({x + h, 0});
        p.lineTo({x + h + stripe, 0});
        p.lineTo({x + stripe, h});
        p.close();
        ctx->setFillColor(colours[i % 4]);
        ctx->fillPath(p);
    }
    return ctx->makeImage();
}

std::string BlendCanvasViewController::blendModeName(int32_t mode) {
    static const char* const names[kModeCount] = {
        "Normal",     "Multiply",    "Screen",     "Overlay",          "Darken",          "Lighten",
        "Color Dodge", "Color Burn", "Soft Light", "Hard Light",       "Difference",      "Exclusion",
        "Hue",        "Saturation",  "Color",      "Luminosity",       "Clear",           "Copy",
        "Source In",  "Source Out",  "Source Atop", "Destination Over", "Destination In", "Destination Out",
        "Destination Atop", "XOR",   "Plus Darker", "Plus Lighter"};
    // A number outside the table is named "Normal", matching BlendingView::blendModeFor, which
    // draws it as normal.
    return mode >= 0 && mode < kModeCount ? names[mode] : "Normal";
}

void BlendCanvasViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    const double scale = foundation::Device::current().scale;
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::white(0.12));

    // On a screen 390 wide the canvas is 370 square and ends at y 470, which puts the mode row at
    // 500, the eraser at 560 and the slider at 620.
    const double side = screen.width - 20;
    const Rect canvasFrame{10, 100, side, side};
    auto canvas = std::make_shared<ui::View>(canvasFrame);
    canvas->setClipsToBounds(true);
    root->addSubview(canvas);

    const Rect inside{0, 0, side, side};
    photoView = std::make_shared<ui::ImageView>(inside);
    photoView->setImage(samplePhoto(inside.size, scale));
    canvas->addSubview(photoView);

    // The overlay is made at the view's own size and the screen's scale, so stretching it over the
    // bounds does not resample it. The factory takes no frame, so that is set next.
    blendingView = BlendingView::initWithImage(sampleOverlay(inside.size, scale), kFirstMode, kFirstOpacity);
    blendingView->setFrame(inside);
    // Has to come after the photo: the blend view takes its backdrop from earlier siblings, and
    // added first it would not have the photo to blend with.
    canvas->addSubview(blendingView);

    const double y = canvasFrame.maxY() + 30;
    modeButton = std::make_shared<ui::Button>(Rect{20, y, 100, 44});
    modeButton->setTitle("Mode");
    modeButton->setTitleColor(Color::whiteColor());
    // The handlers hold a bare this, so the controls must not be used after the screen is gone.
    modeButton->addTarget(ui::TouchUpInside, [this](ui::Control&, ui::ControlEvent) { modeClick(); });
    root->addSubview(modeButton);

    modeLabel = std::make_shared<ui::Label>(Rect{130, y, screen.width - 150, 44});
    modeLabel->setText(blendModeName(kFirstMode));
    modeLabel->setTextColor(Color::whiteColor());
    root->addSubview(modeLabel);

    eraserButton = std::make_shared<ui::Button>(Rect{20, y + 60, 100, 44});
    eraserButton->setTitle("Eraser");
    eraserButton->setTitleColor(Color::white(0.7));
    eraserButton->setTitleColor(Color::rgba(1, 0.8, 0.2), ui::StateSelected);
    eraserButton->addTarget(ui::TouchUpInside, [this](ui::Control&, ui::ControlEvent) { eraserClick(); });
    root->addSubview(eraserButton);

    opacitySlider = std::make_shared<ui::Slider>(Rect{20, y + 120, screen.width - 40, 44});
    opacitySlider->setMinimumValue(0);
    opacitySlider->setMaximumValue(1);
    opacitySlider->setValue(kFirstOpacity);
    opacitySlider->onValueChange = [this](double value, ui::TouchPhase) { blendingView->changeAlphaBlend(value); };
    root->addSubview(opacitySlider);

    setView(root);
}

void BlendCanvasViewController::modeClick() {
    const int32_t mode = blendingView->blendMode;
    // Steps 1 to 2 and so on up to 27, then wraps to 0. A stored number outside the table also
    // restarts at 0.
    const int32_t next = mode >= 0 && mode < kModeCount - 1 ? mode + 1 : 0;
    blendingView->changeBlendMode(next);
    modeLabel->setText(blendModeName(next));
}

void BlendCanvasViewController::eraserClick() {
    const bool on = !blendingView->isEraserMode;
    // Only the flag changes, so strokes already wiped stay when the eraser goes off and are added
    // to when it comes back on.
    blendingView->setIsEraserMode(on);
    eraserButton->setSelected(on);
}

}  // namespace velta
