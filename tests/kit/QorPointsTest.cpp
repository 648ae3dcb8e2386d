// Path walking, dashing, the spacing walk and the figure eight.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kit/Qor_points.h"

namespace velta {
namespace {

using foundation::Point;

// Holds each of the five path elements once, so a walk over it must make five different calls. The
// end points differ (x runs 0, 10, 20, 35), which ties a recorded call to its element, and the
// coordinates are whole numbers, so the int casts in the walk test lose nothing.
graphics::Path allKinds() {
    graphics::Path p;
    p.moveTo({0, 0});
    p.lineTo({10, 0});
    p.quadCurveTo({15, 5}, {20, 0});
    p.curveTo({25, 5}, {30, 5}, {35, 0});
    p.close();
    return p;
}

TEST(QorPoints, WalkCallsEachKindInOrderAndSkipsAbsentCallbacks) {
    std::vector<std::string> calls;
    auto point = [](Point p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
    Qor_forEachMove(
        allKinds(), [&](Point p) { calls.push_back("move " + point(p)); },
        [&](Point p) { calls.push_back("line " + point(p)); },
        [&](Point c, Point p) { calls.push_back("quad " + point(c) + " " + point(p)); },
        [&](Point c1, Point c2, Point p) { calls.push_back("cubic " + point(c1) + " " + point(c2) + " " + point(p)); },
        [&] { calls.push_back("close"); });
    // Control points are passed before the end point, in drawing order, and the close callback
    // gets no point at all.
    EXPECT_EQ(calls, (std::vector<std::string>{"move 0,0", "line 10,0", "quad 15,5 20,0", "cubic 25,5 30,5 35,0",
                                               "close"}));

    // A null callback skips its own element without ending the walk: with just the line callback
    // set, five elements leave one entry.
    calls.clear();
    Qor_forEachMove(allKinds(), nullptr, [&](Point) { calls.push_back("line"); }, nullptr, nullptr, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"line"});
    Qor_forEachMove(allKinds(), nullptr, nullptr, nullptr, nullptr, nullptr);  // nothing to call, nothing breaks
}

TEST(QorPoints, SpacingWalkVisitsEveryIntervalWithTheDirection) {
    graphics::Path line;
    line.moveTo({0, 10});
    line.lineTo({100, 10});
    std::vector<Point> points, vectors;
    Qor_forEachPointAtInterval(line, 25, [&](Point p, Point v) {
        points.push_back(p);
        vectors.push_back(v);
    });
    // Both ends are visited: a length of 100 at an interval of 25 gives 0, 25, 50, 75 and 100, so
    // five points and not four.
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, 25.0 * i, 1e-6);
        EXPECT_NEAR(points[i].y, 10, 1e-6);
        // The vector is a unit direction, (1, 0) here, and is not scaled by the interval.
        EXPECT_NEAR(vectors[i].x, 1, 1e-6);
        EXPECT_NEAR(vectors[i].y, 0, 1e-6);
    }
}

TEST(QorPoints, SpacingWalkOfMovesOnlyOrUnusableIntervalVisitsNothing) {
    graphics::Path moves;
    moves.moveTo({0, 0});
    moves.moveTo({50, 50});
    graphics::Path line;
    line.moveTo({0, 0});
    line.lineTo({100, 0});
    struct Case {
        const graphics::Path* path;
        double interval;
    } cases[] = {{&moves, 10},
                 {&line, 0},
                 {&line, -5},
                 {&line, std::numeric_limits<double>::quiet_NaN()},
                 {&line, std::numeric_limits<double>::infinity()}};
    // An unusable interval visits nothing, not even the start of the line. NaN has its own case
    // because each ordered comparison with it is false, so a test like "interval <= 0" would let
    // it through.
    for (const Case& c : cases) {
        int visits = 0;
        Qor_forEachPointAtInterval(*c.path, c.interval, [&](Point, Point) { ++visits; });
        EXPECT_EQ(visits, 0) << "interval " << c.interval;
    }
}

// Counts dashes, relying on each dash being a subpath that begins with its own move.
int subpaths(const graphics::Path& path) {
    int moves = 0;
    Qor_forEachMove(path, [&](Point) { ++moves; }, nullptr, nullptr, nullptr, nullptr);
    return moves;
}

TEST(QorPoints, DashingCutsDashesAndRefusesPatternsThatNeverAdvance) {
    graphics::Path line;
    line.moveTo({0, 0});
    line.lineTo({100, 0});
    // The pattern repeats every 20 units, so the dashes cover 0-10, 20-30, 40-50, 60-70 and 80-90:
    // five moves.
    EXPECT_EQ(subpaths(Qor_dashedPathWithPattern(line, {10, 10}, 0)), 5);
    // An empty pattern means no dashing and returns the path unchanged, unlike the refused
    // patterns below, which return an empty path.
    EXPECT_EQ(Qor_dashedPathWithPattern(line, {}, 0), line);

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // {-1, 5} adds up to a positive 4, so checking the sum alone would not refuse it; the entries
    // matter one by one. Keep at least one entry in each pattern, because the failure message
    // reads pattern[0].
    const std::vector<std::vector<double>> refused = {{0, 0}, {0}, {-1, 5}, {nan, 2}, {inf, 1}, {3, -inf}};
    for (const auto& pattern : refused)
        EXPECT_TRUE(Qor_dashedPathWithPattern(line, pattern, 0).isEmpty()) << pattern.size() << " " << pattern[0];
}

TEST(QorPoints, FigureEightFillsItsRectangle) {
    struct Case {
        // The second rectangle is offset and wider than it is high, so the shape has to be moved
        // and stretched separately in each direction to touch all four sides.
        foundation::Rect rect;
    } cases[] = {{{0, 0, 2, kQorFigureEightHeight}}, {{10, 20, 100, 50}}};
    for (const Case& c : cases) {
        const foundation::Rect box = Qor_figureEightInRect(c.rect).bounds();
        EXPECT_NEAR(box.minX(), c.rect.minX(), 1e-3);
        EXPECT_NEAR(box.maxX(), c.rect.maxX(), 1e-3);
        EXPECT_NEAR(box.minY(), c.rect.minY(), 1e-3);
        EXPECT_NEAR(box.maxY(), c.rect.maxY(), 1e-3);
    }
    // The lower circle of the unit shape is centred at (1, 1 + 2 sqrt 2).
    const graphics::Path unit = Qor_figureEightInRect({0, 0, 2, kQorFigureEightHeight});
    // Both circle centres, the lower one at y of about 3.83, must count as inside.
    EXPECT_TRUE(unit.contains({1, 1}));
    EXPECT_TRUE(unit.contains({1, 1 + 2 * std::sqrt(2.0)}));
}

}  // namespace
}  // namespace velta
