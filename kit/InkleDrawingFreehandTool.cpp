/*
 * Smooths touch points into a growing path of short curves and picks out the part that one redraw
 * needs. Each move appends a curve and answers the box it touches. When a tool paints, pathWithin
 * compares boxes of the path with the clip, drops the sub-paths out of reach and joins those that
 * touch. It works on copies, so the next redraw, with another clip, again starts from the whole
 * stroke.
 */
#include "kit/InkleDrawingFreehandTool.h"

#include <algorithm>
#include <cmath>

namespace velta {

using foundation::Point;

static Point midpoint(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

foundation::Rect InkleDrawingFreehandTool::addPathPreviousPreviousPoint(Point previousPrevious, Point previous,
                                                                        Point current) {
    // For the points (0, 0), (10, 0), (10, 10) the curve runs from (5, 0) to (10, 5) with (10, 0)
    // as control. The next curve starts at (10, 5), so the stroke has no gap.
    const Point start = midpoint(previousPrevious, previous);
    const Point end = midpoint(previous, current);
    path_.moveTo(start);
    path_.quadCurveTo(previous, end);
    // A quadratic curve stays inside the triangle of its three points, so this box holds it. The
    // line width is not included.
    const double minX = std::min({start.x, previous.x, end.x}), maxX = std::max({start.x, previous.x, end.x});
    const double minY = std::min({start.y, previous.y, end.y}), maxY = std::max({start.y, previous.y, end.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

namespace {

struct Box {
    // Starts inside out, so the first point sets all four sides. A box without points meets no
    // finite rectangle but counts as inside each one, which lets an empty path take the short way
    // in pathWithin.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(Point p) {
        x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
    }
    // Edges that only touch count as meeting, so a doubtful segment is kept.
    bool meets(const foundation::Rect& r, double reach) const {
        return x0 - reach <= r.maxX() && x1 + reach >= r.minX() && y0 - reach <= r.maxY() && y1 + reach >= r.minY();
    }
    bool inside(const foundation::Rect& r, double reach) const {
        return x0 - reach >= r.minX() && x1 + reach <= r.maxX() && y0 - reach >= r.minY() && y1 + reach <= r.maxY();
    }
};

int pointCount(graphics::PathElement::Type type) {
    using T = graphics::PathElement::Type;
    return type == T::Close ? 0 : type == T::QuadCurveTo ? 2 : type == T::CurveTo ? 3 : 1;
}

// The path with each segment that starts where the one before ended
// joined to it: one long stroke with round joins covers what the separate
// round-capped segments cover, and costs far less to fill than hundreds of
// overlapping caps.
graphics::Path joinedSegments(const graphics::Path& path) {
    graphics::Path joined;
    bool open = false;
    Point end;
    for (const auto& e : path.elements()) {
        switch (e.type) {
        case graphics::PathElement::Type::MoveTo:
            // Exact comparison works here because neighbouring curves compute their shared
            // midpoint from the same two touch points. A real jump still starts a new sub-path.
            if (!open || !(e.points[0] == end)) joined.moveTo(e.points[0]);
            end = e.points[0];
            open = true;
            break;
        case graphics::PathElement::Type::LineTo: joined.lineTo(e.points[0]); end = e.points[0]; break;
        case graphics::PathElement::Type::QuadCurveTo:
            joined.quadCurveTo(e.points[0], e.points[1]);
            end = e.points[1];
            break;
        case graphics::PathElement::Type::CurveTo:
            joined.curveTo(e.points[0], e.points[1], e.points[2]);
            end = e.points[2];
            break;
        // Clearing `open` makes the next MoveTo count even if it falls on the same point.
        case graphics::PathElement::Type::Close: joined.close(); open = false; break;
        }
    }
    return joined;
}

}  // namespace

graphics::Path InkleDrawingFreehandTool::pathWithin(const graphics::Context& context, double reach) const {
    const foundation::Rect clip = context.clipBounds();
    // An infinite or NaN reach cannot be compared with the clip, so the whole path is used.
    if (!std::isfinite(reach)) return joinedSegments(path_);
    // A negative line width gives a negative reach, which would shrink the boxes and drop visible
    // segments.
    reach = std::fabs(reach);
    const auto& elements = path_.elements();
    Box all;
    for (const auto& e : elements)
        for (int i = 0; i < pointCount(e.type); ++i) all.add(e.points[i]);
    // The short way: with everything inside the clip there is nothing to drop, and the search by
    // sub-path is skipped.
    if (all.inside(clip, reach)) return joinedSegments(path_);

    graphics::Path visible;
    size_t start = 0;
    while (start < elements.size()) {
        // A sub-path runs up to the next MoveTo. Starting one past `start` makes the loop advance
        // even when two MoveTo elements follow each other.
        size_t end = start + 1;
        while (end < elements.size() && elements[end].type != graphics::PathElement::Type::MoveTo) ++end;
        Box box;
        for (size_t k = start; k < end; ++k)
            for (int i = 0; i < pointCount(elements[k].type); ++i) box.add(elements[k].points[i]);
        // A sub-path is kept or dropped whole. Control points count towards its box, so the box is
        // never smaller than the curve.
        if (box.meets(clip, reach)) {
            for (size_t k = start; k < end; ++k) {
                const auto& e = elements[k];
                switch (e.type) {
                case graphics::PathElement::Type::MoveTo: visible.moveTo(e.points[0]); break;
                case graphics::PathElement::Type::LineTo: visible.lineTo(e.points[0]); break;
                case graphics::PathElement::Type::QuadCurveTo: visible.quadCurveTo(e.points[0], e.points[1]); break;
                case graphics::PathElement::Type::CurveTo: visible.curveTo(e.points[0], e.points[1], e.points[2]); break;
                case graphics::PathElement::Type::Close: visible.close(); break;
                }
            }
        }
        start = end;
    }
    // Where a segment was dropped, the next one starts away from the last end, so joining does not
    // bridge the gap.
    return joinedSegments(visible);
}

}  // namespace velta
