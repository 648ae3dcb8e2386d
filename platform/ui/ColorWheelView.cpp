/*
 * Turns touches on a disc into a hue and saturation and draws that disc with a ring marking the
 * current colour. The tracking hooks all go through pick(), which maps the touch with colorAt(),
 * stores the result in hsb_ and notifies listeners. draw() does the reverse through pointFor() to
 * place the ring. The disc is an image that wheel() keeps until its pixel size or the brightness
 * changes, so moving the ring does not recompute it.
 */
#include "platform/ui/ColorWheelView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/Context.h"

namespace ui {

using foundation::Point;
using foundation::Rect;

constexpr double kTwoPi = 2 * std::numbers::pi;

double ColorWheelView::radius() const { return std::min(bounds().width(), bounds().height()) / 2; }

HSBColor ColorWheelView::colorAt(Point p) const {
    Rect b = bounds();
    double dx = p.x - b.midX(), dy = p.y - b.midY();
    double r = radius();
    double hue = std::atan2(dy, dx) / kTwoPi;
    // atan2 gives negative angles for the upper half; straight up is -0.25 of a turn and becomes
    // hue 0.75.
    if (hue < 0) hue += 1;
    double saturation = r > 0 ? std::min(std::hypot(dx, dy) / r, 1.0) : 0;
    // The exact centre has no angle, so its hue is fixed at 0.
    return {saturation > 0 ? hue : 0, saturation, hsb_.brightness, 1};
}

Point ColorWheelView::pointFor(double hue, double saturation) const {
    Rect b = bounds();
    double angle = hue * kTwoPi, d = std::clamp(saturation, 0.0, 1.0) * radius();
    return {b.midX() + std::cos(angle) * d, b.midY() + std::sin(angle) * d};
}

void ColorWheelView::setColor(graphics::Color color) {
    hsb_ = HSBColor::fromColor(color);
    hsb_.alpha = 1;
    setNeedsDisplay();
}

void ColorWheelView::setBrightness(double brightness) {
    // NaN and infinities pass through no clamp and become full brightness.
    hsb_.brightness = std::isfinite(brightness) ? std::clamp(brightness, 0.0, 1.0) : 1;
    setNeedsDisplay();
    report();
}

void ColorWheelView::report() {
    if (onColorChange) onColorChange(color());
}

void ColorWheelView::pick(const Touch& touch) {
    HSBColor picked = colorAt(touch.locationIn(this));
    // A finger that rests, or lifts where it last moved, reports nothing again. Brightness needs
    // no test because colorAt() copies it from hsb_.
    if (picked.hue == hsb_.hue && picked.saturation == hsb_.saturation) return;
    hsb_ = picked;
    setNeedsDisplay();
    report();
    sendActions(ValueChanged);
}

bool ColorWheelView::beginTracking(const Touch& touch) {
    pick(touch);
    // Tracking goes on outside the disc, where colorAt() limits the saturation to 1 and the colour
    // follows the rim.
    return true;
}

bool ColorWheelView::continueTracking(const Touch& touch) {
    pick(touch);
    return true;
}

void ColorWheelView::endTracking(const Touch& touch) { pick(touch); }

graphics::ImagePtr ColorWheelView::wheel(double scale) {
    int side = int(std::ceil(2 * radius() * scale));
    if (side <= 0) return nullptr;
    if (wheel_ && wheel_->pixelWidth() == side && wheelBrightness_ == hsb_.brightness) return wheel_;
    auto image = graphics::Image::create(side, side, scale);
    if (!image) return nullptr;
    double c = side / 2.0;
    for (int y = 0; y < side; ++y) {
        uint32_t* row = image->row(y);
        for (int x = 0; x < side; ++x) {
            // Measures from the pixel's centre, hence the half.
            double dx = x + 0.5 - c, dy = y + 0.5 - c;
            double d = std::hypot(dx, dy) / c;
            if (d > 1 + 1 / c) { row[x] = 0; continue; }
            double hue = std::atan2(dy, dx) / kTwoPi;
            graphics::Color colour = HSBColor{hue < 0 ? hue + 1 : hue, std::min(d, 1.0), hsb_.brightness, 1}.toColor();
            // A one-pixel soft rim.
            colour.a = std::clamp((1 - d) * c + 0.5, 0.0, 1.0);
            row[x] = colour.premultipliedPixel();
        }
    }
    image->markDirty();
    wheel_ = image;
    wheelBrightness_ = hsb_.brightness;
    return wheel_;
}

void ColorWheelView::draw(graphics::Context& context, const Rect&) {
    Rect b = bounds();
    double r = radius();
    if (auto image = wheel(context.scale())) context.drawImage(*image, {b.midX() - r, b.midY() - r, 2 * r, 2 * r});
    Point p = pointFor(hsb_.hue, hsb_.saturation);
    context.setLineWidth(2);
    context.setStrokeColor(graphics::Color::whiteColor());
    context.strokeEllipse({p.x - 8, p.y - 8, 16, 16});
    // The white ring spans radii 7 to 9 and this one 9 to 10, so it edges the marker and keeps it
    // visible on pale colours.
    context.setLineWidth(1);
    context.setStrokeColor(graphics::Color::rgba(0, 0, 0, 0.4));
    context.strokeEllipse({p.x - 9.5, p.y - 9.5, 19, 19});
}

}  // namespace ui
