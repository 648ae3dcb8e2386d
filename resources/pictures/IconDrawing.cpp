/*
 * Turns the painters' short calls into paths and paint operations on a graphics context. A painter
 * calls beginIcon or beginWhiteIcon first, since the shape helpers take grid units and paint with
 * whatever scale, colours and line style the context then holds. Line figures share polyline, and
 * stroke and fill paint the path it builds.
 */
#include "resources/pictures/IconDrawing.h"

#include <cmath>

#include "platform/graphics/Context.h"

namespace pictures {

using foundation::Point;

graphics::Color hex(uint32_t rgb, double alpha) {
    // 0xf57c00 splits into 245, 124 and 0, giving about 0.96, 0.49 and 0.
    return graphics::Color::rgba(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                                 alpha);
}

graphics::Color ink() { return hex(0x1c1c1e); }

void beginIcon(graphics::Context& c, foundation::Size size, double lineWidth) {
    // Multiplies onto the current transform, so anything placed in the picture's own units must
    // come before it. At 40 by 40 one grid unit becomes about 1.67.
    c.scaleBy(size.width / kIconGrid, size.height / kIconGrid);
    c.setStrokeColor(ink());
    c.setFillColor(ink());
    c.setLineWidth(lineWidth);
    c.setLineCap(graphics::LineCap::Round);
    c.setLineJoin(graphics::LineJoin::Round);
}

void beginWhiteIcon(graphics::Context& c, foundation::Size size, double lineWidth) {
    beginIcon(c, size, lineWidth);
    c.setStrokeColor(graphics::Color::whiteColor());
    c.setFillColor(graphics::Color::whiteColor());
}

graphics::Path polyline(std::initializer_list<Point> points, bool closed) {
    graphics::Path p;
    bool first = true;
    for (Point q : points) {
        if (first) p.moveTo(q);
        else p.lineTo(q);
        first = false;
    }
    if (closed) p.close();
    return p;
}

void stroke(graphics::Context& c, std::initializer_list<Point> points, bool closed) {
    c.strokePath(polyline(points, closed));
}

void fill(graphics::Context& c, std::initializer_list<Point> points) { c.fillPath(polyline(points, true)); }

void disc(graphics::Context& c, Point o, double r) { c.fillEllipse({o.x - r, o.y - r, 2 * r, 2 * r}); }

void ring(graphics::Context& c, Point o, double r) { c.strokeEllipse({o.x - r, o.y - r, 2 * r, 2 * r}); }

void roundedBox(graphics::Context& c, foundation::Rect r, double radius, bool filled) {
    graphics::Path p;
    p.addRoundedRect(r, radius);
    if (filled) c.fillPath(p);
    else c.strokePath(p);
}

void arrow(graphics::Context& c, Point from, Point to, double head) {
    stroke(c, {from, to});
    // The barbs turn 2.6 radians, about 149 degrees, from the line's direction, so they lean back
    // some 31 degrees to either side of the shaft.
    double a = std::atan2(to.y - from.y, to.x - from.x);
    Point left{to.x + head * std::cos(a + 2.6), to.y + head * std::sin(a + 2.6)};
    Point right{to.x + head * std::cos(a - 2.6), to.y + head * std::sin(a - 2.6)};
    stroke(c, {left, to, right});
}

}  // namespace pictures
