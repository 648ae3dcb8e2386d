/*
 * Flattens a path into polylines with running lengths, then looks up points and directions by
 * distance. The PathMeasure constructor walks the elements once and feeds a ContourBuilder, which
 * gathers one contour at a time and stores it when the next one starts, when it closes or when the
 * result is taken. The finished contours are only read after that: lookups find the segment by
 * binary search and interpolate within it.
 */
#include "platform/graphics/PathMeasure.h"

#include <algorithm>
#include <cmath>

namespace graphics {

using foundation::Point;
using Type = PathElement::Type;

namespace {

// Subdivision stops here whatever the flatness, so a curve with points far
// out (or not finite) still ends: at most 2^16 segments per curve.
constexpr int kMaxDepth = 16;

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }
Point mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The distance of `p` from the line through a and b (from a when a == b).
double offLine(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0) return distance(p, a);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

// Builds contours one by one. start() must come before line() and cubic(), which read the last
// point of the current contour; the `ensureStarted` lambda in the PathMeasure constructor sees to
// that.
class ContourBuilder {
public:
    explicit ContourBuilder(double tolerance) : tolerance_(tolerance) {}

    void start(Point p) {
        // A move ends the contour before it as an open one. Does nothing right after close(),
        // which has already stored its contour.
        finish(false);
        current_.points = {p};
        current_.distances = {0};
        started_ = true;
    }
    void line(Point p) {
        Point last = current_.points.back();
        double d = distance(last, p);
        // A kept step would become a segment of zero span, by which pointAt() and tangentAt()
        // divide.
        if (!(d > 0)) return;  // zero length (or not a number): nothing to walk
        current_.points.push_back(p);
        current_.distances.push_back(current_.distances.back() + d);
    }
    // A cubic from the last point, cut in halves until each piece's control
    // points lie within the tolerance of its chord (which bounds the curve).
    void cubic(Point p1, Point p2, Point p3) { subdivide(current_.points.back(), p1, p2, p3, 0); }
    void close() {
        if (!started_) return;
        // Adds the closing segment, which line() drops if the contour is already back at its
        // start. A unit square ends with 5 points and distances 0 to 4.
        line(current_.points.front());
        finish(true);
    }
    void finish(bool closed) {
        if (!started_) return;
        current_.closed = closed;
        contours_.push_back(std::move(current_));
        // Resets the moved-from contour; with started_ false, a second finish() stores nothing.
        current_ = {};
        started_ = false;
    }
    bool started() const { return started_; }
    std::vector<PathContour> take() {
        finish(false);
        return std::move(contours_);
    }

private:
    void subdivide(Point p0, Point p1, Point p2, Point p3, int depth) {
        bool flat = offLine(p1, p0, p3) <= tolerance_ && offLine(p2, p0, p3) <= tolerance_;
        if (flat || depth >= kMaxDepth) {
            line(p3);
            return;
        }
        // Halves the curve by repeated midpoints; m lies on the curve and is shared by both
        // halves. For y values 0, 4, 4, 0 it is at 3. The first half must go first, as line()
        // appends points in path order.
        Point a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
        Point d = mid(a, b), e = mid(b, c), m = mid(d, e);
        subdivide(p0, a, d, m, depth + 1);
        subdivide(m, e, c, p3, depth + 1);
    }

    double tolerance_;
    PathContour current_;
    bool started_ = false;
    std::vector<PathContour> contours_;
};

Point lerpPoint(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

// Needs at least two points. With distances {0, 3, 7}, s = 3 gives segment 0 and s = 5 gives
// segment 1. The search skips the first entry so that s = 0 gives segment 0 too.
size_t PathContour::segmentAt(double s) const {
    // The first running length at or past s ends the segment holding it.
    auto it = std::lower_bound(distances.begin() + 1, distances.end(), s);
    // An s past the last distance, or one that is not a number, must still name an existing
    // segment.
    if (it == distances.end()) --it;
    return static_cast<size_t>(it - distances.begin()) - 1;
}

Point PathContour::pointAt(double s) const {
    // A contour with a single point has no segment to search, so every distance gives that point.
    if (points.size() < 2) return points.front();
    s = std::clamp(s, 0.0, length());
    size_t i = segmentAt(s);
    double span = distances[i + 1] - distances[i];
    // With distances {0, 3, 7} and s = 5 this is (5 - 3) / 4, halfway along the second segment.
    return lerpPoint(points[i], points[i + 1], (s - distances[i]) / span);
}

Point PathContour::tangentAt(double s) const {
    if (points.size() < 2) return {};
    size_t i = segmentAt(std::clamp(s, 0.0, length()));
    double span = distances[i + 1] - distances[i];
    // The span is the segment's own length, so dividing by it gives a unit vector.
    return {(points[i + 1].x - points[i].x) / span, (points[i + 1].y - points[i].y) / span};
}

PathMeasure::PathMeasure(const Path& path, double tolerance) {
    // Written as a negated comparison so that NaN is replaced as well.
    if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kDefaultFlatness;
    ContourBuilder builder(tolerance);
    Point current, start;
    auto ensureStarted = [&] {
        // After a close the builder has no contour; a drawing element that follows directly starts
        // one at the point the close returned to.
        if (!builder.started()) builder.start(current);
    };
    for (const PathElement& e : path.elements()) {
        switch (e.type) {
            case Type::MoveTo:
                builder.start(e.points[0]);
                current = start = e.points[0];
                break;
            case Type::LineTo:
                ensureStarted();
                builder.line(e.points[0]);
                current = e.points[0];
                break;
            case Type::QuadCurveTo:
                ensureStarted();
                // Raised to a cubic, so that one subdivision routine serves both kinds of curve.
                builder.cubic(lerpPoint(current, e.points[0], 2.0 / 3.0), lerpPoint(e.points[1], e.points[0], 2.0 / 3.0),
                              e.points[1]);
                current = e.points[1];
                break;
            case Type::CurveTo:
                ensureStarted();
                builder.cubic(e.points[0], e.points[1], e.points[2]);
                current = e.points[2];
                break;
            case Type::Close:
                builder.close();
                current = start;
                break;
        }
    }
    // Taking the result also stores a last contour that was never closed.
    contours_ = builder.take();
}

double PathMeasure::length() const {
    double total = 0;
    for (const auto& c : contours_) total += c.length();
    return total;
}

Path PathMeasure::flattened() const {
    Path out;
    for (const auto& c : contours_) {
        out.moveTo(c.points.front());
        // A closed contour's last point is its first again: close() draws it.
        size_t end = c.closed && c.points.size() > 1 ? c.points.size() - 1 : c.points.size();
        // Starts at 1 because the move covers the first point. The closed unit square, stored as 5
        // points, gives a move, three lines and a close.
        for (size_t i = 1; i < end; ++i) out.lineTo(c.points[i]);
        if (c.closed) out.close();
    }
    return out;
}

Path flattenedPath(const Path& path, double tolerance) { return PathMeasure(path, tolerance).flattened(); }

double pathLength(const Path& path, double tolerance) { return PathMeasure(path, tolerance).length(); }

}  // namespace graphics
