/*
 * Traces a rectangle's outline from the top left along each side, joining the sides with quarter
 * arcs at the chosen corners.
 */
#include "platform/ui/ViewMask.h"

#include <algorithm>
#include <numbers>

namespace ui {

graphics::Path roundedRectPath(const foundation::Rect& r, double radius, unsigned corners) {
    using foundation::Point;
    constexpr double pi = std::numbers::pi;
    // A 100 by 40 rectangle with radius 30 gets 20; a negative radius, possible when a border's
    // half width is subtracted, becomes 0.
    double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    // An unchosen corner gets 0, so the sides meet there and its arc is skipped.
    auto cr = [&](unsigned corner) { return (corners & corner) ? rad : 0.0; };
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    graphics::Path p;
    double tl = cr(CornerTopLeft), tr = cr(CornerTopRight), br = cr(CornerBottomRight), bl = cr(CornerBottomLeft);
    p.moveTo({x0 + tl, y0});
    p.lineTo({x1 - tr, y0});
    if (tr > 0) p.addArc({x1 - tr, y0 + tr}, tr, -pi / 2, 0, true);
    p.lineTo({x1, y1 - br});
    if (br > 0) p.addArc({x1 - br, y1 - br}, br, 0, pi / 2, true);
    p.lineTo({x0 + bl, y1});
    if (bl > 0) p.addArc({x0 + bl, y1 - bl}, bl, pi / 2, pi, true);
    p.lineTo({x0, y0 + tl});
    if (tl > 0) p.addArc({x0 + tl, y0 + tl}, tl, pi, 3 * pi / 2, true);
    p.close();
    return p;
}

}  // namespace ui
