/*
 * Records a path as a flat list of elements and answers geometric questions about it. The drawing
 * calls append elements while keeping the current point, the start of the sub-path and whether one
 * is open; rectangles, ellipses and arcs are composed from those same calls. bounds() and
 * appendTo() walk the list again with a current point of their own, since an element stores only
 * its own points. Quadratic curves stay quadratic in the list and are raised to cubics during
 * those walks.
 */
#include "platform/graphics/Path.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace graphics {

using foundation::Point;
using foundation::Rect;
using Type = PathElement::Type;

namespace {

// The circle-to-Bézier constant for a quarter turn.
constexpr double kKappa = 0.5522847498307936;

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Starts inside out, so the first point sets all four sides, and x0 > x1 afterwards means that no
// point was added.
struct Extent {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(Point p) {
        x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
    }
};

// Adds the extremes of one cubic coordinate's curve to `ts` (parameters in (0, 1)).
void cubicExtremes(double p0, double p1, double p2, double p3, std::vector<double>& ts) {
    // Derivative / 3: a t^2 + b t + c.
    double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    // The ends are left out because bounds() adds the curve's end points itself.
    auto keep = [&](double t) { if (t > 0 && t < 1) ts.push_back(t); };
    // Without a t^2 term the derivative is a line, and the quadratic formula would divide by about
    // 0. A quadratic raised to a cubic lands here: 0, 20/3, 20/3, 0 gives b = -40/3 and c = 20/3,
    // so t = 0.5.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) keep(-c / b);
        return;
    }
    double disc = b * b - 4 * a * c;
    // No real root: the coordinate only rises or only falls, so its extremes are the end points.
    if (disc < 0) return;
    double sq = std::sqrt(disc);
    keep((-b + sq) / (2 * a));
    keep((-b - sq) / (2 * a));
}

Point cubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

}  // namespace

// Gives a drawing call made without a moveTo(), as after close(), an explicit MoveTo at the
// current point, so that each stored sub-path begins with one.
void Path::ensureStarted(Point p) {
    if (!open_) moveTo(p);
}

void Path::moveTo(Point p) {
    elements_.push_back({Type::MoveTo, {p, {}, {}}});
    current_ = start_ = p;
    open_ = true;
}

void Path::lineTo(Point p) {
    ensureStarted(current_);
    elements_.push_back({Type::LineTo, {p, {}, {}}});
    current_ = p;
}

void Path::quadCurveTo(Point control, Point end) {
    ensureStarted(current_);
    elements_.push_back({Type::QuadCurveTo, {control, end, {}}});
    current_ = end;
}

void Path::curveTo(Point c1, Point c2, Point end) {
    ensureStarted(current_);
    elements_.push_back({Type::CurveTo, {c1, c2, end}});
    current_ = end;
}

void Path::close() {
    if (!open_) return;
    elements_.push_back({Type::Close, {}});
    // The next segment after a close starts from here; with open_ false, ensureStarted() stores a
    // MoveTo to this point first.
    current_ = start_;
    open_ = false;
}

void Path::addRect(const Rect& r) {
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

// Four quarter curves, clockwise on screen from the rightmost point. For a 20 x 10 rectangle at
// the origin, the first runs from (20, 5) to (10, 10) with control points (20, 7.76) and (15.52,
// 10).
void Path::addEllipse(const Rect& r) {
    double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    double kx = rx * kKappa, ky = ry * kKappa;
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    close();
}

void Path::addRoundedRect(const Rect& r, double radius) {
    // At most half the shorter side, so opposite corners never overlap: 50 on a 100 x 40 rectangle
    // becomes 20.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius <= 0) return addRect(r);
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    const double pi = M_PI;
    // Makes the first arc begin with a move. Were a sub-path still open, addArc() would draw a
    // line from it to the corner.
    open_ = false;
    // The straight edges have no calls of their own: each later arc joins the previous one with a
    // line, and close() draws the left edge.
    addArc({x1 - radius, y0 + radius}, radius, -pi / 2, 0, true);
    addArc({x1 - radius, y1 - radius}, radius, 0, pi / 2, true);
    addArc({x0 + radius, y1 - radius}, radius, pi / 2, pi, true);
    addArc({x0 + radius, y0 + radius}, radius, pi, 3 * pi / 2, true);
    close();
}

void Path::addArc(Point c, double radius, double start, double end, bool clockwise) {
    const double twoPi = 2 * M_PI;
    double sweep = end - start;
    if (clockwise) {
        // Brings a sweep against the asked direction round to the right sign: from 270 to 90
        // degrees clockwise, -180 becomes 180. Sweeps beyond a full turn are then cut to one turn.
        if (sweep < 0) sweep = std::fmod(sweep, twoPi) + twoPi;
        sweep = std::min(sweep, twoPi);
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, twoPi) - twoPi;
        sweep = std::max(sweep, -twoPi);
    }
    Point first{c.x + radius * std::cos(start), c.y + radius * std::sin(start)};
    if (open_) lineTo(first);
    else moveTo(first);
    // One curve per quarter turn at most. The small subtraction keeps rounding from adding a
    // piece, so a full circle gives 4, and 135 degrees gives 2. A zero sweep still gets one, which
    // also avoids dividing by 0 below.
    int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    double step = sweep / segments;
    // Handle length for an arc of `step` radians; a quarter turn gives 0.5523 times the radius,
    // matching kKappa. It takes the sign of `step`, which turns the handles round for
    // anticlockwise arcs.
    double k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    double a = start;
    for (int i = 0; i < segments; ++i, a += step) {
        double b = a + step;
        Point p0{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
        Point p3{c.x + radius * std::cos(b), c.y + radius * std::sin(b)};
        curveTo({p0.x - k * std::sin(a), p0.y + k * std::cos(a)},
                {p3.x + k * std::sin(b), p3.y - k * std::cos(b)}, p3);
    }
}

void Path::addPath(const Path& other) {
    for (const auto& e : other.elements_) {
        elements_.push_back(e);
    }
    // Drawing goes on from where the other path stopped, inside its last sub-path if that is still
    // open. An empty path leaves the state as it was.
    if (!other.elements_.empty()) {
        current_ = other.current_;
        start_ = other.start_;
        open_ = other.open_;
    }
}

void Path::forEach(const std::function<void(const PathElement&)>& fn) const {
    for (const auto& e : elements_) fn(e);
}

Rect Path::bounds() const {
    Extent ext;
    Point cur, start;
    std::vector<double> ts;
    for (const auto& e : elements_) {
        switch (e.type) {
            case Type::MoveTo:
                cur = start = e.points[0];
                // A move counts even when nothing is drawn from it.
                ext.add(cur);
                break;
            case Type::LineTo:
                cur = e.points[0];
                ext.add(cur);
                break;
            case Type::QuadCurveTo:
            case Type::CurveTo: {
                Point p1, p2, p3;
                if (e.type == Type::QuadCurveTo) {
                    // The same curve as a cubic: each inner control point lies two thirds of the
                    // way from an end to the quadratic's control point.
                    p1 = lerp(cur, e.points[0], 2.0 / 3.0);
                    p2 = lerp(e.points[1], e.points[0], 2.0 / 3.0);
                    p3 = e.points[1];
                } else {
                    p1 = e.points[0]; p2 = e.points[1]; p3 = e.points[2];
                }
                // Parameters for x and y share one list. Evaluating the whole point at each is
                // harmless, since it lies on the curve anyway.
                ts.clear();
                cubicExtremes(cur.x, p1.x, p2.x, p3.x, ts);
                cubicExtremes(cur.y, p1.y, p2.y, p3.y, ts);
                for (double t : ts) ext.add(cubicAt(cur, p1, p2, p3, t));
                ext.add(p3);
                cur = p3;
                break;
            }
            case Type::Close:
                cur = start;
                break;
        }
    }
    if (ext.x0 > ext.x1) return {};
    return {ext.x0, ext.y0, ext.x1 - ext.x0, ext.y1 - ext.y0};
}

Rect Path::controlPointBounds() const {
    Extent ext;
    for (const auto& e : elements_) {
        // Reads only the slots the element type uses; the rest of points[] is filler and must not
        // stretch the box.
        int count = e.type == Type::Close ? 0 : e.type == Type::QuadCurveTo ? 2 : e.type == Type::CurveTo ? 3 : 1;
        for (int i = 0; i < count; ++i) ext.add(e.points[i]);
    }
    if (ext.x0 > ext.x1) return {};
    return {ext.x0, ext.y0, ext.x1 - ext.x0, ext.y1 - ext.y0};
}

Path Path::transformed(const foundation::AffineTransform& t) const {
    Path out = *this;
    for (auto& e : out.elements_)
        for (auto& p : e.points) p = t.apply(p);
    // The drawing state is mapped too, so segments added to the result continue from the mapped
    // position.
    out.current_ = t.apply(current_);
    out.start_ = t.apply(start_);
    return out;
}

bool Path::contains(Point p, FillRule rule) const {
    if (elements_.empty()) return false;
    // The surface only serves to get a cairo context. cairo_in_fill tests the geometry and ignores
    // surface size and clip, so one pixel is enough.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    appendTo(cr);
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    bool in = cairo_in_fill(cr, p.x, p.y);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return in;
}

void Path::appendTo(cairo_t* cr) const {
    cairo_new_path(cr);
    Point cur;
    for (const auto& e : elements_) {
        switch (e.type) {
            case Type::MoveTo:
                cur = e.points[0];
                cairo_move_to(cr, cur.x, cur.y);
                break;
            case Type::LineTo:
                cur = e.points[0];
                cairo_line_to(cr, cur.x, cur.y);
                break;
            case Type::QuadCurveTo: {
                // cairo has no quadratic segment, so the curve is raised to a cubic as in
                // bounds().
                Point c1 = lerp(cur, e.points[0], 2.0 / 3.0), c2 = lerp(e.points[1], e.points[0], 2.0 / 3.0);
                cur = e.points[1];
                cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, cur.x, cur.y);
                break;
            }
            case Type::CurveTo:
                cur = e.points[2];
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, cur.x, cur.y);
                break;
            case Type::Close:
                cairo_close_path(cr);
                double x, y;
                // After a close cairo's current point is the start of the sub-path; reading it
                // back keeps `cur` right for a quadratic that follows.
                cairo_get_current_point(cr, &x, &y);
                cur = {x, y};
                break;
        }
    }
}

}  // namespace graphics
