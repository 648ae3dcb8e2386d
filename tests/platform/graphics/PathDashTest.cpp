/*
 * Checks three ways of measuring along a path: visiting points at a fixed interval, cutting the
 * path into dashes, and flattening curves to straight pieces with a length. Helpers turn each
 * result into plain lists of points so that tables of hand-computed values can be compared with
 * them. Lines are held to 1e-9, while curves get a margin tied to the flattening tolerance.
 * Sub-paths are measured separately, and degenerate input has its own expected outcome per
 * function.
 */
#include "platform/graphics/PathDash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/foundation/Log.h"

using namespace graphics;
using foundation::Point;
using Type = PathElement::Type;

namespace {

// A visited point together with the direction of travel there, expected to be a unit vector.
struct Stop {
    Point point, tangent;
};

// Collects what the callback receives, in visiting order, so an input that yields no calls shows
// up as an empty list.
std::vector<Stop> walk(const Path& path, double interval, double tolerance = kDefaultFlatness) {
    std::vector<Stop> stops;
    forEachPointAtInterval(path, interval, [&](Point p, Point t) { stops.push_back({p, t}); }, tolerance);
    return stops;
}

void expectStops(const std::vector<Stop>& got, const std::vector<Stop>& want, double eps, const std::string& name) {
    // The sizes must match before the loop indexes both lists. A failed assertion leaves only this
    // helper, so the calling test goes on with its next case.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].point.x, want[i].point.x, eps) << name << " point " << i;
        EXPECT_NEAR(got[i].point.y, want[i].point.y, eps) << name << " point " << i;
        EXPECT_NEAR(got[i].tangent.x, want[i].tangent.x, eps) << name << " tangent " << i;
        EXPECT_NEAR(got[i].tangent.y, want[i].tangent.y, eps) << name << " tangent " << i;
    }
}

Path polyline(std::initializer_list<Point> points) {
    Path p;
    bool first = true;
    for (Point q : points) {
        if (first) p.moveTo(q);
        else p.lineTo(q);
        first = false;
    }
    return p;
}

// Each dash of a dashed path as its list of points (move, then lines).
std::vector<std::vector<Point>> dashes(const Path& dashed) {
    std::vector<std::vector<Point>> out;
    for (const auto& e : dashed.elements()) {
        // A move opens a new dash and a line extends the latest one, so a line relies on a move
        // having come before it.
        if (e.type == Type::MoveTo) out.push_back({e.points[0]});
        else if (e.type == Type::LineTo) out.back().push_back(e.points[0]);
        else ADD_FAILURE() << "a dashed path holds only moves and lines";
    }
    return out;
}

void expectDashes(const Path& dashed, const std::vector<std::vector<Point>>& want, const std::string& name) {
    auto got = dashes(dashed);
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        // Checked per dash before its points are indexed, since a dash that bends around a corner
        // has more than two points.
        ASSERT_EQ(got[i].size(), want[i].size()) << name << " dash " << i;
        for (size_t j = 0; j < want[i].size(); ++j) {
            EXPECT_NEAR(got[i][j].x, want[i][j].x, 1e-9) << name << " dash " << i << " point " << j;
            EXPECT_NEAR(got[i][j].y, want[i][j].y, 1e-9) << name << " dash " << i << " point " << j;
        }
    }
}

}  // namespace

TEST(PathDash, IntervalWalkVisitsHandComputedPoints) {
    Path rect;
    rect.addRect({0, 0, 10, 5});
    Path twoLines = polyline({{0, 0}, {10, 0}});
    twoLines.moveTo({0, 10});
    twoLines.lineTo({0, 17});
    // Tangents point along the order in which the path was drawn; down is positive y here.
    const Point right{1, 0}, down{0, 1}, left{-1, 0};
    struct Case { std::string name; Path path; double interval; std::vector<Stop> want; };
    // Distance runs on through corners: with interval 4, the stop at 12 lies 2 past the corner at
    // 10, hence (10, 2). The rectangle measures 30, so interval 10 would return to the start at
    // 30, and that stop is left out. In the two-line path the 4 units left over from the first
    // line are not carried into the second.
    const Case cases[] = {
        {"straight line", polyline({{0, 0}, {30, 0}}), 10,
         {{{0, 0}, right}, {{10, 0}, right}, {{20, 0}, right}, {{30, 0}, right}}},
        {"line longer than a whole number of steps", polyline({{0, 0}, {25, 0}}), 10,
         {{{0, 0}, right}, {{10, 0}, right}, {{20, 0}, right}}},
        // A point on the corner takes the direction of the segment it ends.
        {"right angle on the corner", polyline({{0, 0}, {10, 0}, {10, 10}}), 5,
         {{{0, 0}, right}, {{5, 0}, right}, {{10, 0}, right}, {{10, 5}, down}, {{10, 10}, down}}},
        {"right angle across the corner", polyline({{0, 0}, {10, 0}, {10, 10}}), 4,
         {{{0, 0}, right}, {{4, 0}, right}, {{8, 0}, right}, {{10, 2}, down}, {{10, 6}, down}, {{10, 10}, down}}},
        // The closing side counts; the start is not reported again at the end.
        {"closed rectangle", rect, 10, {{{0, 0}, right}, {{10, 0}, right}, {{5, 5}, left}}},
        {"each sub-path starts afresh", twoLines, 6,
         {{{0, 0}, right}, {{6, 0}, right}, {{0, 10}, down}, {{0, 16}, down}}},
    };
    for (const Case& c : cases) expectStops(walk(c.path, c.interval), c.want, 1e-9, c.name);
}

TEST(PathDash, IntervalWalkFollowsAQuarterCircleWithinTolerance) {
    Path arc;
    arc.addArc({0, 0}, 100, 0, M_PI / 2, true);
    const double length = 50 * M_PI, s = std::sqrt(0.5);
    EXPECT_NEAR(pathLength(arc, 0.01), length, 0.05);
    // Half of the measured length is used, not half of 50π. Were the flattened arc even slightly
    // shorter than the exact one, the third stop would fall past its end and be lost.
    auto stops = walk(arc, pathLength(arc, 0.01) / 2, 0.01);
    expectStops(stops, {{{100, 0}, {0, 1}}, {{100 * s, 100 * s}, {-s, s}}, {{0, 100}, {-1, 0}}}, 0.05, "quarter");
    // Tangents follow the flattened chords, not the true arc. A chord that strays 0.01 from a
    // circle of radius 100 is off the tangent at its ends by about sqrt(2 x 0.01 / 100) = 0.014
    // radians, which fits the 0.02 allowed below.
    for (const Stop& stop : walk(arc, 7, 0.01)) {
        EXPECT_NEAR(std::hypot(stop.point.x, stop.point.y), 100, 0.05);
        EXPECT_NEAR(std::hypot(stop.tangent.x, stop.tangent.y), 1, 1e-9);
        // On a circle about the origin the tangent is square to the radius.
        EXPECT_NEAR(stop.point.x * stop.tangent.x + stop.point.y * stop.tangent.y, 0, 100 * 0.02);
    }
}

TEST(PathDash, IntervalWalkYieldsNothingForDegenerateInput) {
    Path movesOnly;
    movesOnly.moveTo({1, 1});
    movesOnly.moveTo({5, 5});
    const Path line = polyline({{0, 0}, {10, 0}});
    struct Case { std::string name; Path path; double interval; };
    // Either the path has no length to walk or the interval gives no usable step. NaN needs its
    // own case because it is neither below, equal to nor above zero.
    const Case cases[] = {
        {"empty path", Path{}, 1},
        {"moves only", movesOnly, 1},
        {"zero-length line", polyline({{3, 3}, {3, 3}}), 1},
        {"zero interval", line, 0},
        {"negative interval", line, -2},
        {"not-a-number interval", line, NAN},
        {"infinite interval", line, INFINITY},
    };
    for (const Case& c : cases) EXPECT_TRUE(walk(c.path, c.interval).empty()) << c.name;
}

TEST(PathDash, TooFinePiecesAreRefusedWithALogLine) {
    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so the previous sink must be put back
    // before the test ends. The checks in between are EXPECT, which cannot return early and skip
    // that.
    auto previous = foundation::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    const Path line = polyline({{0, 0}, {1e6, 0}});
    // A million units in steps of a millionth would make 1e12 stops, so the walk refuses before
    // calling back at all.
    EXPECT_TRUE(walk(line, 1e-6).empty());
    // Refusal gives an empty path here, unlike an invalid pattern, which returns the path
    // undashed. Both refusals together account for the two log lines.
    EXPECT_TRUE(dashedPath(line, {1e-6, 1e-6}, 0).isEmpty());
    foundation::setLogSink(previous);
    EXPECT_EQ(lines.size(), 2u);
}

TEST(PathDash, DashingLaysThePatternAlongThePath) {
    const Path line = polyline({{0, 0}, {30, 0}});
    Path rect;
    rect.addRect({0, 0, 10, 5});
    Path twoLines = polyline({{0, 0}, {10, 0}});
    twoLines.moveTo({0, 10});
    twoLines.lineTo({10, 10});
    using Dashes = std::vector<std::vector<Point>>;
    struct Case { std::string name; Path path; std::vector<double> pattern; double phase; Dashes want; };
    // The phase is how far into the pattern the path starts. With {10, 5}, phase 12 is 2 into the
    // gap, so 3 of it remain and the first dash begins at 3; phase -5 is the same as 10 in a
    // period of 15, the start of the gap. An odd pattern is used twice, so {5} has a period of 10.
    // With {12, 3} the closed rectangle has its second dash from distance 15 to 27, through two
    // corners.
    const Case cases[] = {
        {"no phase", line, {10, 5}, 0, {{{0, 0}, {10, 0}}, {{15, 0}, {25, 0}}}},
        {"phase inside a dash", line, {10, 5}, 5, {{{0, 0}, {5, 0}}, {{10, 0}, {20, 0}}, {{25, 0}, {30, 0}}}},
        {"phase inside a gap", line, {10, 5}, 12, {{{3, 0}, {13, 0}}, {{18, 0}, {28, 0}}}},
        {"phase of a whole period", line, {10, 5}, 15, {{{0, 0}, {10, 0}}, {{15, 0}, {25, 0}}}},
        {"negative phase", line, {10, 5}, -5, {{{5, 0}, {15, 0}}, {{20, 0}, {30, 0}}}},
        {"not-a-number phase", line, {10, 5}, NAN, {{{0, 0}, {10, 0}}, {{15, 0}, {25, 0}}}},
        {"odd pattern swaps on and off", line, {5}, 0, {{{0, 0}, {5, 0}}, {{10, 0}, {15, 0}}, {{20, 0}, {25, 0}}}},
        {"zero-length dashes", line, {0, 10}, 0,
         {{{0, 0}, {0, 0}}, {{10, 0}, {10, 0}}, {{20, 0}, {20, 0}}, {{30, 0}, {30, 0}}}},
        {"zero-length dashes with a phase", line, {0, 10}, 5, {{{5, 0}, {5, 0}}, {{15, 0}, {15, 0}}, {{25, 0}, {25, 0}}}},
        {"dash around a corner", polyline({{0, 0}, {10, 0}, {10, 10}}), {15, 100}, 0, {{{0, 0}, {10, 0}, {10, 5}}}},
        {"closed rectangle", rect, {12, 3}, 0,
         {{{0, 0}, {10, 0}, {10, 2}}, {{10, 5}, {0, 5}, {0, 3}}}},
        {"odd pattern with a phase of one entry", line, {5}, 5, {{{5, 0}, {10, 0}}, {{15, 0}, {20, 0}}, {{25, 0}, {30, 0}}}},
        {"pattern restarts per sub-path", twoLines, {4, 4}, 0,
         {{{0, 0}, {4, 0}}, {{8, 0}, {10, 0}}, {{0, 10}, {4, 10}}, {{8, 10}, {10, 10}}}},
    };
    for (const Case& c : cases) expectDashes(dashedPath(c.path, c.pattern, c.phase), c.want, c.name);
}

TEST(PathDash, InvalidPatternLeavesThePathUndashed) {
    // The curve makes the check stricter: the result equals the input only if the path was
    // returned without being flattened.
    Path path = polyline({{0, 0}, {30, 0}});
    path.quadCurveTo({40, 10}, {30, 20});
    // Without a positive, finite period the pattern could not advance along the path; the all-zero
    // pattern fails for that reason although its entries are not negative.
    const std::vector<double> patterns[] = {{}, {0, 0}, {5, -1}, {5, NAN}, {INFINITY, 5}};
    for (const auto& pattern : patterns) EXPECT_EQ(dashedPath(path, pattern, 0), path) << pattern.size();
}

TEST(PathMeasure, FlattensCurvesWithinTolerance) {
    Path circle;
    circle.addEllipse({-50, -50, 100, 100});
    for (double tolerance : {1.0, 0.1, 0.01}) {
        PathMeasure measure(circle, tolerance);
        ASSERT_EQ(measure.contours().size(), 1u);
        const PathContour& c = measure.contours()[0];
        EXPECT_TRUE(c.closed);
        EXPECT_GT(c.points.size(), 8u) << tolerance;
        // Writing i + 1 < size avoids the wrap-around that size - 1 would have on an empty list.
        for (size_t i = 0; i + 1 < c.points.size(); ++i) {
            // The midpoint of a chord is where it strays furthest from a circular arc, so testing
            // it bounds the error of the whole piece.
            Point a = c.points[i], b = c.points[i + 1], m{(a.x + b.x) / 2, (a.y + b.y) / 2};
            // Vertices lie on the curve; chord midpoints within the tolerance
            // (plus the cubic's own 0.03 % departure from the circle).
            EXPECT_NEAR(std::hypot(a.x, a.y), 50, 0.02) << tolerance;
            EXPECT_NEAR(std::hypot(m.x, m.y), 50, tolerance + 0.02) << tolerance;
        }
        EXPECT_NEAR(measure.length(), 100 * M_PI, 100 * M_PI * 0.002 + tolerance) << tolerance;
    }
    // A coarser tolerance gives fewer segments.
    EXPECT_LT(PathMeasure(circle, 1).contours()[0].points.size(), PathMeasure(circle, 0.01).contours()[0].points.size());
}

TEST(PathMeasure, LengthsAndFlatCopies) {
    Path rect;
    rect.addRect({0, 0, 10, 5});
    Path twoPieces = polyline({{0, 0}, {3, 4}});
    twoPieces.moveTo({10, 10});
    twoPieces.lineTo({10, 10});  // no length
    twoPieces.lineTo({10, 12});
    Path withNaN = polyline({{0, 0}, {NAN, 1}, {6, 8}});
    struct Case { std::string name; Path path; double tolerance, length; };
    // The second case adds 5 for the 3-4-5 line, 0 for the repeated point and 2 for the last line.
    // Skipping the NaN point joins (0, 0) straight to (6, 8), length 10; keeping it would make the
    // sum NaN.
    const Case cases[] = {
        {"empty", Path{}, 0.1, 0},
        {"rectangle with its closing side", rect, 0.1, 30},
        {"two sub-paths", twoPieces, 0.1, 7},
        {"a point that is not a number is skipped", withNaN, 0.1, 10},
        {"bad tolerance falls back", rect, NAN, 30},
        {"zero tolerance falls back", rect, 0, 30},
    };
    for (const Case& c : cases) EXPECT_NEAR(pathLength(c.path, c.tolerance), c.length, 1e-9) << c.name;

    // Lines stay as they are; the copy of a closed path is closed.
    EXPECT_EQ(flattenedPath(rect), rect);
    Path quad;
    quad.moveTo({0, 0});
    quad.quadCurveTo({5, 10}, {10, 0});
    Path flat = flattenedPath(quad, 0.05);
    for (const auto& e : flat.elements()) EXPECT_NE(e.type, Type::QuadCurveTo);
    EXPECT_EQ(flat.currentPoint(), (Point{10, 0}));
    // The curve peaks at half the height of its control point, 10 / 2 = 5, and the flat copy has
    // to come within the tolerance of that.
    EXPECT_NEAR(flat.bounds().size.height, 5, 0.05);
}
