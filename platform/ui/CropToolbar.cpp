/*
 * Builds the crop bar's six buttons, drawing the icons as vector shapes, and lays them out. The
 * two text buttons take fixed widths at the ends, and the visible icons share the space between
 * equally. Layout reads the hidden state of the icons, so whoever hides or shows one must also
 * request a new layout, as CropScreen does.
 */
#include "platform/ui/CropToolbar.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace ui {

using foundation::Point;
using foundation::Rect;

namespace {

constexpr double kIconSide = 24;
constexpr double kTextWidth = 72;

// A 24-point icon drawn in black on clear at scale 2, marked as a template.
graphics::ImagePtr icon(const std::function<void(graphics::Context&)>& paint) {
    // At scale 2 the 24-point square is 48 pixels a side. If no context can be made the icon is
    // null and the button is still created.
    auto ctx = graphics::Context::create({kIconSide, kIconSide}, 2);
    if (!ctx) return nullptr;
    ctx->setStrokeColor(graphics::Color::black());
    ctx->setFillColor(graphics::Color::black());
    // Colours and line width are set before painting, so the painters supply geometry only.
    ctx->setLineWidth(2);
    paint(*ctx);
    return ctx->image()->withTemplateRendering();
}

// A three-quarter arc with an arrow head at its end, turning either way.
graphics::ImagePtr rotateIcon(bool clockwise) {
    return icon([clockwise](graphics::Context& ctx) {
        const double pi = std::numbers::pi;
        const Point c{12, 13};
        const double r = 7;
        // From the bottom round the far side to the top.
        graphics::Path arc;
        // With y growing downwards, pi/2 is the bottom point (12, 20). The end angles 1.5 pi and
        // -pi/2 both name the top point (12, 6), half a turn away in opposite directions, so each
        // way of turning gets its own side.
        arc.addArc(c, r, pi / 2, clockwise ? 1.5 * pi : -pi / 2, clockwise);
        ctx.strokePath(arc);
        // Arrow head at the top of the arc, pointing along the turn.
        const double dir = clockwise ? 1 : -1;
        graphics::Path head;
        // Clockwise, the tip is at (16, 6) and the base runs along x 11 from y 2 to 10; the other
        // way mirrors this about x 12, with the tip at (8, 6).
        head.moveTo({c.x + dir * 4, c.y - r});
        head.lineTo({c.x - dir * 1, c.y - r - 4});
        head.lineTo({c.x - dir * 1, c.y - r + 4});
        head.close();
        ctx.fillPath(head);
    });
}

graphics::ImagePtr resetIcon() {
    return icon([](graphics::Context& ctx) {
        const double pi = std::numbers::pi;
        graphics::Path arc;
        arc.addArc({12, 12}, 7, -pi / 3, 1.5 * pi, false);
        ctx.strokePath(arc);
        graphics::Path head;
        // The head is placed over the arc's starting point at -pi/3, about (15.5, 5.9).
        head.moveTo({15.5, 2});
        head.lineTo({19.5, 7});
        head.lineTo({13, 8.5});
        head.close();
        ctx.fillPath(head);
    });
}

graphics::ImagePtr ratioIcon() {
    return icon([](graphics::Context& ctx) {
        // Two frames of different shape, 18x12 and 8x6, share the centre (12, 12).
        ctx.strokeRect({3, 6, 18, 12});
        ctx.strokeRect({8, 9, 8, 6});
    });
}

ButtonPtr iconButton(graphics::ImagePtr image, const char* name) {
    auto b = std::make_shared<Button>(Rect{0, 0, 44, 44});
    b->setImage(std::move(image));
    b->setTintColor(graphics::Color::whiteColor());
    b->setAccessibilityValue(name);
    // The icon has no title, so this name is the only text that identifies the button.
    b->setAccessibilityLabel(name);
    return b;
}

ButtonPtr textButton(const char* title) {
    // Only a starting frame: layoutSubviews() replaces it.
    auto b = std::make_shared<Button>(Rect{0, 0, kTextWidth, 44});
    b->setTitle(title);
    b->setTitleColor(graphics::Color::whiteColor());
    b->setTitleColor(graphics::Color::white(1, 0.5), StateHighlighted);
    b->setTitleFont(graphics::Font::systemFont(17));
    return b;
}

}  // namespace

CropToolbar::CropToolbar(Rect frame) : View(frame) {
    setBackgroundColor(graphics::Color::rgba(0.08, 0.08, 0.08));
    cancel_ = textButton("Cancel");
    done_ = textButton("Done");
    // Replaces the normal colour only; while pressed, Done keeps the half-clear white set by
    // textButton().
    done_->setTitleColor(graphics::Color::rgba(1, 0.8, 0));
    rotateLeft_ = iconButton(rotateIcon(false), "RotateCounterclockwise");
    reset_ = iconButton(resetIcon(), "Reset");
    rotateRight_ = iconButton(rotateIcon(true), "RotateClockwise");
    ratio_ = iconButton(ratioIcon(), "AspectRatio");
    for (const auto& b : {cancel_, rotateLeft_, reset_, rotateRight_, ratio_, done_}) addSubview(b);
}

void CropToolbar::layoutSubviews() {
    const double w = bounds().width();
    cancel_->setFrame({4, 0, kTextWidth, height});
    done_->setFrame({w - 4 - kTextWidth, 0, kTextWidth, height});
    std::vector<ButtonPtr> shown;
    // List order is the order from left to right.
    for (const auto& b : {rotateLeft_, reset_, rotateRight_, ratio_})
        if (!b->isHidden()) shown.push_back(b);
    // Each visible icon is centred in an equal share of the middle. In a bar 376 wide, left is 76
    // and span 224: four icons get 56 each, with centres at 104, 160, 216 and 272, and two get 112
    // each, with centres at 132 and 244. With none visible the loop does not run, so there is no
    // division by zero.
    const double left = 4 + kTextWidth, span = w - 2 * left;
    for (size_t i = 0; i < shown.size(); ++i) {
        double cx = left + span * (double(i) + 0.5) / double(shown.size());
        shown[i]->setFrame({cx - 22, 0, 44, height});
    }
}

}  // namespace ui
