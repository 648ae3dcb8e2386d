#pragma once
// A vector path in user-space points: sub-paths of lines and quadratic and
// cubic Bézier curves. Arcs, ellipses and rounded rectangles are stored as
// cubic curves, so an element walk only ever sees the five element kinds.

#include <functional>
#include <vector>

#include "platform/foundation/Geometry.h"

typedef struct _cairo cairo_t;

namespace graphics {

enum class FillRule { NonZero, EvenOdd };

struct PathElement {
    enum class Type { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
    Type type = Type::MoveTo;
    // MoveTo/LineTo: points[0]; QuadCurveTo: control, end; CurveTo: control 1,
    // control 2, end; Close: none.
    foundation::Point points[3];
    bool operator==(const PathElement&) const = default;
};

class Path {
public:
    void moveTo(foundation::Point p);
    void lineTo(foundation::Point p);
    void quadCurveTo(foundation::Point control, foundation::Point end);
    void curveTo(foundation::Point control1, foundation::Point control2, foundation::Point end);
    void close();

    void addRect(const foundation::Rect& r);
    void addEllipse(const foundation::Rect& r);
    void addRoundedRect(const foundation::Rect& r, double cornerRadius);
    // An arc of a circle; angles in radians from the +x axis. In this y-down
    // space, clockwise means increasing angle. Joins the current sub-path
    // with a line when there is one.
    void addArc(foundation::Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addPath(const Path& other);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<PathElement>& elements() const { return elements_; }
    void forEach(const std::function<void(const PathElement&)>& fn) const;
    // The current point (the start of the sub-path after close()).
    foundation::Point currentPoint() const { return current_; }

    // The smallest rectangle holding every point of the path (curve
    // extremes, not control points). Empty rect at the origin when empty.
    foundation::Rect bounds() const;
    // The smallest rectangle holding every stored point, curve control
    // points included (at least as large as bounds()). Empty rect at the
    // origin when empty.
    foundation::Rect controlPointBounds() const;
    // The path with every point mapped by `t`.
    Path transformed(const foundation::AffineTransform& t) const;
    // Whether `p` is inside the filled path.
    bool contains(foundation::Point p, FillRule rule = FillRule::NonZero) const;

    // Replaces the current path of `cr` with this one.
    void appendTo(cairo_t* cr) const;

    bool operator==(const Path&) const = default;

private:
    void ensureStarted(foundation::Point p);
    std::vector<PathElement> elements_;
    foundation::Point current_;
    foundation::Point start_;
    bool open_ = false;  // a sub-path is started
};

}  // namespace graphics
