/*
 * Paints a linear gradient with cairo and can fade from one list of colours to another. Setting
 * colours stores the new list as the target and, when animating, a snapshot of the colours shown
 * as the start; a progress value going from 0 to 1 mixes the two whenever the view draws. Drawing
 * resolves the colours first and then pairs each with a stop location.
 */
#include "platform/ui/GradientView.h"

#include <cairo.h>

#include <algorithm>

#include "platform/graphics/Context.h"

namespace ui {

using foundation::Rect;
using graphics::Color;

void GradientView::setColors(std::vector<Color> colors, double duration) {
    if (duration > 0 && colors.size() == colors_.size() && !colors.empty()) {
        // Taken before blend_ and colors_ change, because presentationColors() reads both: a call
        // made halfway through a blend starts from the mixed colours, not from the old target.
        fromColors_ = presentationColors();
        blend_.jumpTo(0);
        blend_.animateTo(1, duration, shared_from_this());
    } else {
        blend_.jumpTo(1);
        fromColors_.clear();
    }
    colors_ = std::move(colors);
    setNeedsDisplay();
}

std::vector<Color> GradientView::presentationColors() const {
    double t = blend_.current();
    if (t >= 1 || fromColors_.size() != colors_.size()) return colors_;
    std::vector<Color> out;
    for (size_t i = 0; i < colors_.size(); ++i) {
        const Color &a = fromColors_[i], &b = colors_[i];
        out.push_back(Color::rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                                  a.a + (b.a - a.a) * t));
    }
    return out;
}

std::vector<double> GradientView::stopLocations(size_t count) const {
    // Given locations count only when there is one for each colour; otherwise the colours are
    // spread evenly.
    if (locations_.size() == count) return locations_;
    std::vector<double> even;
    // Three colours get 0, 0.5 and 1; a single one gets 0, which avoids dividing by zero.
    for (size_t i = 0; i < count; ++i) even.push_back(count > 1 ? double(i) / double(count - 1) : 0);
    return even;
}

void GradientView::draw(graphics::Context& context, const Rect&) {
    auto colors = presentationColors();
    if (colors.empty()) return;
    Rect b = bounds();
    auto stops = stopLocations(colors.size());
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(b.minX() + start_.x * b.width(), b.minY() + start_.y * b.height(),
                                    b.minX() + end_.x * b.width(), b.minY() + end_.y * b.height());
    for (size_t i = 0; i < colors.size(); ++i)
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stops[i], 0.0, 1.0), colors[i].r, colors[i].g,
                                          colors[i].b, colors[i].a);
    // Drawn in a layer so the context's alpha, shadow and blend mode apply.
    context.beginTransparencyLayer();
    cairo_t* cr = context.cairoContext();
    cairo_save(cr);
    cairo_rectangle(cr, b.minX(), b.minY(), b.width(), b.height());
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_restore(cr);
    context.endTransparencyLayer();
    cairo_pattern_destroy(pattern);
}

}  // namespace ui
