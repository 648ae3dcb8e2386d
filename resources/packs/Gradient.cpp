/*
 * Paints linear and radial gradients by building a Cairo pattern, adding the colour stops and
 * filling a rectangle with it. Both entry points hand the finished pattern to fillWith, which
 * paints with the chosen operator and releases the pattern.
 */
#include "resources/packs/Gradient.h"

#include <cairo.h>

#include <algorithm>

namespace packs {

namespace {

void addStops(cairo_pattern_t* pattern, const std::vector<GradientStop>& stops) {
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
}

cairo_operator_t operatorFor(GradientMix mix) {
    switch (mix) {
        case GradientMix::Screen: return CAIRO_OPERATOR_SCREEN;
        case GradientMix::Add: return CAIRO_OPERATOR_ADD;
        // Over shares the final return, which also gives the function a result for a value outside
        // the enum.
        case GradientMix::Over: break;
    }
    return CAIRO_OPERATOR_OVER;
}

// Takes ownership of the pattern: callers must not use or destroy it afterwards.
void fillWith(graphics::Context& context, const foundation::Rect& area, cairo_pattern_t* pattern, GradientMix mix) {
    cairo_t* cr = context.cairoContext();
    // Save and restore keep the operator and source set here from leaking into later drawing on
    // the same context.
    cairo_save(cr);
    cairo_set_operator(cr, operatorFor(mix));
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, area.origin.x, area.origin.y, area.size.width, area.size.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

}  // namespace

void Gradient::linear(graphics::Context& context, const foundation::Rect& area, foundation::Point from,
                      foundation::Point to, const std::vector<GradientStop>& stops, GradientMix mix) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    addStops(pattern, stops);
    fillWith(context, area, pattern, mix);
}

void Gradient::radial(graphics::Context& context, const foundation::Rect& area, foundation::Point centre,
                      double radius, const std::vector<GradientStop>& stops, GradientMix mix, double squash) {
    // Beyond the radius the gradient is transparent: only its bounds need filling.
    foundation::Rect reach(centre.x - radius, centre.y - radius * squash, 2 * radius, 2 * radius * squash);
    double x0 = std::max(area.minX(), reach.minX()), y0 = std::max(area.minY(), reach.minY());
    double x1 = std::min(area.maxX(), reach.maxX()), y1 = std::min(area.maxY(), reach.maxY());
    // Nothing of the ellipse lies inside the area. A zero radius or squash also ends here, before
    // 1 / squash is computed and before there is a pattern to release.
    if (x1 <= x0 || y1 <= y0) return;
    // The circle sits at the origin; the matrix below moves and stretches it into place.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, radius);
    addStops(pattern, stops);
    cairo_matrix_t m;
    // A pattern matrix maps canvas points to pattern points, hence the inverse scale and negative
    // offset. The translation applies first: with centre (100, 100), radius 50 and squash 2,
    // canvas point (100, 200) becomes (0, 100), then (0, 50), which is the edge.
    cairo_matrix_init_scale(&m, 1, 1 / squash);
    cairo_matrix_translate(&m, -centre.x, -centre.y);
    cairo_pattern_set_matrix(pattern, &m);
    fillWith(context, foundation::Rect(x0, y0, x1 - x0, y1 - y0), pattern, mix);
}

}  // namespace packs
