/*
 * Checks the geometry of paths: their tight bounds, the looser box around stored points, the
 * element list, translation and point containment. The two bounds tests run tables of builders,
 * giving each builder a fresh Path and comparing the resulting box with the expected one to within
 * a millionth. Rect literals read x, y, width, height, so a right or bottom edge is a sum.
 */
#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace graphics;
using foundation::Point;
using foundation::Rect;
using Type = PathElement::Type;

namespace {
void expectRectNear(Rect got, Rect want, const char* name) {
    EXPECT_NEAR(got.minX(), want.minX(), 1e-6) << name;
    EXPECT_NEAR(got.minY(), want.minY(), 1e-6) << name;
    EXPECT_NEAR(got.maxX(), want.maxX(), 1e-6) << name;
    EXPECT_NEAR(got.maxY(), want.maxY(), 1e-6) << name;
}
}  // namespace

TEST(Path, BoundsFollowCurvesNotControlPoints) {
    struct Case { const char* name; std::function<void(Path&)> build; Rect want; };
    // The curves peak halfway along: the quad at y = 0.5 * 10 = 5 and the cubic at 0.375 * 8 +
    // 0.375 * 8 = 6, short of their control points. The arc from 0 to pi passes through y = 10
    // when clockwise, since y grows downwards, and through y = 0 the other way.
    const Case cases[] = {
        {"empty", [](Path&) {}, {}},
        {"rect", [](Path& p) { p.addRect({2, 3, 4, 5}); }, {2, 3, 4, 5}},
        {"ellipse", [](Path& p) { p.addEllipse({0, 0, 10, 6}); }, {0, 0, 10, 6}},
        {"quad", [](Path& p) { p.moveTo({0, 0}); p.quadCurveTo({5, 10}, {10, 0}); }, {0, 0, 10, 5}},
        {"cubic", [](Path& p) { p.moveTo({0, 0}); p.curveTo({0, 8}, {10, 8}, {10, 0}); }, {0, 0, 10, 6}},
        {"half arc", [](Path& p) { p.addArc({5, 5}, 5, 0, M_PI, true); }, {0, 5, 10, 5}},
        {"anticlockwise arc", [](Path& p) { p.addArc({5, 5}, 5, 0, M_PI, false); }, {0, 0, 10, 5}},
    };
    for (const Case& c : cases) {
        Path p;
        c.build(p);
        expectRectNear(p.bounds(), c.want, c.name);
    }
}

TEST(Path, ControlPointBoundsHoldEveryStoredPoint) {
    struct Case { const char* name; std::function<void(Path&)> build; Rect want; };
    // In the last case the box spans (1, 1) to (9, 9): a moveTo with nothing drawn after it still
    // counts.
    const Case cases[] = {
        {"empty", [](Path&) {}, {}},
        {"lines", [](Path& p) { p.moveTo({2, 3}); p.lineTo({6, 1}); p.close(); }, {2, 1, 4, 2}},
        // The curve reaches y = 5 only; its control point lies at y = 10.
        {"quad", [](Path& p) { p.moveTo({0, 0}); p.quadCurveTo({5, 10}, {10, 0}); }, {0, 0, 10, 10}},
        {"cubic", [](Path& p) { p.moveTo({0, 0}); p.curveTo({-2, 8}, {10, 8}, {10, 0}); }, {-2, 0, 12, 8}},
        // A close adds no point of its own.
        {"close after move", [](Path& p) { p.moveTo({1, 1}); p.lineTo({3, 4}); p.close(); p.moveTo({9, 9}); },
         {1, 1, 8, 8}},
    };
    for (const auto& c : cases) {
        Path p;
        c.build(p);
        expectRectNear(p.controlPointBounds(), c.want, c.name);
    }
}

TEST(Path, ElementWalkAndTransform) {
    Path p;
    p.addRect({0, 0, 2, 1});
    p.moveTo({5, 5});
    p.quadCurveTo({6, 6}, {7, 5});
    std::vector<Type> types;
    p.forEach([&](const PathElement& e) { types.push_back(e.type); });
    EXPECT_EQ(types, (std::vector<Type>{Type::MoveTo, Type::LineTo, Type::LineTo, Type::LineTo, Type::Close,
                                        Type::MoveTo, Type::QuadCurveTo}));
    EXPECT_EQ(p.elements()[2].points[0], (Point{2, 1}));
    EXPECT_EQ(p.currentPoint(), (Point{7, 5}));
    Path moved = p.transformed(foundation::AffineTransform::translation(10, 0));
    EXPECT_EQ(moved.elements()[6].points[1], (Point{17, 5}));
    // The curve's middle lies at y = 0.25 * 5 + 0.5 * 6 + 0.25 * 5 = 5.5, which sets the height; x
    // runs from 0 + 10 to 7 + 10.
    expectRectNear(moved.bounds(), {10, 0, 7, 5.5}, "moved");
}

TEST(Path, ContainsHonoursTheFillRule) {
    Path p;
    p.addRect({0, 0, 10, 10});
    p.addRect({3, 3, 4, 4});
    // Both rectangles run the same way round, so (5, 5) has winding number 2: inside by NonZero,
    // outside by EvenOdd. (1, 1) lies in the outer one alone and counts 1.
    EXPECT_TRUE(p.contains({5, 5}, FillRule::NonZero));
    EXPECT_FALSE(p.contains({5, 5}, FillRule::EvenOdd));
    EXPECT_TRUE(p.contains({1, 1}, FillRule::EvenOdd));
    EXPECT_FALSE(p.contains({11, 5}));
    EXPECT_FALSE(Path().contains({0, 0}));
}
