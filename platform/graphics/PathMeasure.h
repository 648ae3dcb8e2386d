#pragma once
// Arc-length measure of a path: every sub-path flattened into a polyline
// (curves cut into line segments whose distance from the curve stays within
// `tolerance` points), with the running length at each vertex, so callers
// can ask for the point and the unit tangent at any distance along it.
//
// Zero-length segments are dropped while flattening; a sub-path that never
// leaves its first point keeps that single point and has length 0. A closed
// sub-path ends with the segment back to its first point.

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Path.h"

namespace graphics {

// The default flatness, in points: finer than a pixel at scale 3.
constexpr double kDefaultFlatness = 0.1;

struct PathContour {
    std::vector<foundation::Point> points;  // at least one
    std::vector<double> distances;          // running length at each point; distances[0] == 0
    bool closed = false;

    double length() const { return distances.back(); }
    // The point at distance `s` (clamped to [0, length]).
    foundation::Point pointAt(double s) const;
    // The unit direction at distance `s`: that of the segment ending at or
    // running through `s`, the first segment at 0. (0, 0) when the contour
    // has no length.
    foundation::Point tangentAt(double s) const;
    // The index of the segment (points[i] to points[i + 1]) holding `s`.
    size_t segmentAt(double s) const;
};

class PathMeasure {
public:
    // A tolerance that is not a positive finite number is taken as
    // kDefaultFlatness.
    explicit PathMeasure(const Path& path, double tolerance = kDefaultFlatness);

    const std::vector<PathContour>& contours() const { return contours_; }
    // The total length of every sub-path.
    double length() const;
    // The path as line segments only (moves, lines and closes).
    Path flattened() const;

private:
    std::vector<PathContour> contours_;
};

// Shorthands for one-off questions.
Path flattenedPath(const Path& path, double tolerance = kDefaultFlatness);
double pathLength(const Path& path, double tolerance = kDefaultFlatness);

}  // namespace graphics
