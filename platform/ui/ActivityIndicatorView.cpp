/*
 * Draws a ring of spokes whose brightness depends on the time since the start. The timer only asks
 * for redraws; draw() gets the leading spoke from the clock, so a late tick does not slow the
 * wheel.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/Context.h"

namespace ui {

using foundation::Point;
using foundation::Rect;

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(style == ActivityIndicatorStyle::Large ? Rect{0, 0, 37, 37} : Rect{0, 0, 20, 20}) {
    setHidden(true);
    setUserInteractionEnabled(false);
}

ActivityIndicatorView::~ActivityIndicatorView() {
    if (timer_) timer_->invalidate();
}

void ActivityIndicatorView::startAnimating() {
    setHidden(false);
    // A second start keeps the running timer and start_, so the wheel does not jump.
    if (timer_) return;
    start_ = foundation::RunLoop::main().now();
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().schedule(1.0 / kSpokes, true, [weak](foundation::Timer& t) {
        // The weak reference lets the view go away while animating; the timer then ends itself.
        if (auto v = weak.lock()) v->setNeedsDisplay();
        else t.invalidate();
    });
}

void ActivityIndicatorView::stopAnimating() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (hidesWhenStopped_) setHidden(true);
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    if (!isAnimating()) setHidden(on);
}

int ActivityIndicatorView::leadingSpoke() const {
    if (!timer_) return 0;
    double elapsed = foundation::RunLoop::main().now() - start_;
    // After 0.25 s, 0.25 * 12 gives spoke 3. The small addition keeps a product rounded to just
    // under 3 from falling back to 2.
    return int(std::floor(elapsed * kSpokes + 1e-9)) % kSpokes;
}

void ActivityIndicatorView::draw(graphics::Context& context, const Rect&) {
    Rect b = bounds();
    Point c{b.midX(), b.midY()};
    double r = std::min(b.width(), b.height()) / 2;
    context.setLineWidth(r * 0.18);
    context.setLineCap(graphics::LineCap::Round);
    int lead = leadingSpoke();
    for (int i = 0; i < kSpokes; ++i) {
        double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / kSpokes;
        int behind = (lead - i + kSpokes) % kSpokes;
        // The leading spoke keeps its full alpha and the last falls to a quarter. With lead 2,
        // spoke 0 is 2 behind (about 0.86) and spoke 3 is 11 behind (0.25).
        context.setStrokeColor(color.withAlpha(color.a * (1.0 - 0.75 * behind / (kSpokes - 1))));
        context.strokeLine({c.x + std::cos(angle) * r * 0.45, c.y + std::sin(angle) * r * 0.45},
                           {c.x + std::cos(angle) * r * 0.9, c.y + std::sin(angle) * r * 0.9});
    }
}

}  // namespace ui
