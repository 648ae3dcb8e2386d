/*
 * Value types for points, sizes, rectangles, insets and affine transforms, with the arithmetic
 * that joins them. Rectangles may carry negative sizes; the min and max accessors put the edges in
 * order, and the containment, intersection, union and transform code builds on them. Transforms
 * are composed through concat, which fixes the order of application for the other combining
 * methods.
 */
#pragma once
// Plain geometry in points: the shapes every layer passes around.

#include <cmath>

namespace foundation {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}
    bool operator==(const Rect&) const = default;

    // fmin and fmax order the edges when a size is negative: origin.x 10 with width -4 gives minX
    // 6, maxX 10 and width() 4.
    double minX() const { return std::fmin(origin.x, origin.x + size.width); }
    double minY() const { return std::fmin(origin.y, origin.y + size.height); }
    double maxX() const { return std::fmax(origin.x, origin.x + size.width); }
    double maxY() const { return std::fmax(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return std::fabs(size.width); }
    double height() const { return std::fabs(size.height); }
    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border shared by two adjacent rectangles lies in just one of them.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
};

// Whether two rectangles share area (touching edges do not count).
inline bool rectsIntersect(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The smallest rectangle holding both.
inline Rect rectUnion(const Rect& a, const Rect& b) {
    // {0, 0, 2, 2} and {5, 5, 1, 1} give {0, 0, 6, 6}, the gap included.
    const double x0 = std::fmin(a.minX(), b.minX()), y0 = std::fmin(a.minY(), b.minY());
    return {x0, y0, std::fmax(a.maxX(), b.maxX()) - x0, std::fmax(a.maxY(), b.maxY()) - y0};
}

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// A 2-D affine transform mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const AffineTransform&) const = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians) {
        double c = std::cos(radians), s = std::sin(radians);
        return {c, s, -s, c, 0, 0};
    }
    // Compares exactly, so a product that should cancel out may fail this test through rounding.
    bool isIdentity() const { return *this == AffineTransform{}; }

    // this then other: apply this transform first, then `other`.
    AffineTransform concat(const AffineTransform& o) const {
        // Order matters: scale(2, 2).concat(translation(10, 0)) takes x = 1 to 12, while the
        // reverse order takes it to 22.
        return {a * o.a + b * o.c, a * o.b + b * o.d,
                c * o.a + d * o.c, c * o.b + d * o.d,
                tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    // The new step goes in front of the existing transform, so scale(2, 2).translated(10, 0) moves
    // by 10 first and then doubles, taking x = 1 to 22.
    AffineTransform translated(double x, double y) const { return translation(x, y).concat(*this); }
    AffineTransform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform rotated(double radians) const { return rotation(radians).concat(*this); }
    AffineTransform inverted() const {
        double det = a * d - b * c;
        // A transform that flattens the plane has no inverse; it comes back unchanged, and the
        // caller gets no other sign.
        if (det == 0) return *this;
        // {2, 0, 0, 4, 6, 8} has det 8 and gives {0.5, 0, 0, 0.25, -3, -2}: (1, 1) maps to (8, 12)
        // and back to (1, 1).
        return {d / det, -b / det, -c / det, a / det,
                (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // A size has no position, so tx and ty are left out. The result can be negative, for example
    // after a half turn.
    Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const {
        // All four corners are needed, since a rotation can make any of them the outermost. A
        // quarter turn takes {0, 0, 4, 2} to about {-2, 0, 2, 4}.
        Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                      apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::fmin(x0, q.x); x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y); y1 = std::fmax(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace foundation
