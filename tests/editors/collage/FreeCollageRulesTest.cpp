// The free collage's arithmetic on its own: the batch grid and the fit of
// each photo in its cell, the fit of a replacing picture, the canvas shapes
// and the move of the canvas's contents when its shape changes.

#include <gtest/gtest.h>

#include "editors/collage/FreeCollageRules.h"

namespace velta {
namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

TEST(FreeCollageRulesTest, BatchGridByCount) {
    struct Case {
        size_t count;
        FreeCollageRules::Grid grid;
    };
    const Case cases[] = {{0, {0, 0}},  {1, {1, 1}},  {2, {1, 2}}, {3, {2, 2}}, {4, {2, 2}},
                          {5, {2, 3}},  {6, {2, 3}},  {7, {2, 4}}, {8, {2, 4}}, {9, {3, 3}},
                          {10, {3, 4}}, {11, {3, 4}}, {12, {3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(FreeCollageRules::batchGrid(c.count), c.grid);
    }
}

TEST(FreeCollageRulesTest, BatchFrameFillsTheFirstColumnTopToBottomAndFitsEachBox) {
    const Size canvas{300, 300};
    struct Case {
        const char* name;
        size_t count, index;
        Size picture;
        Rect frame;
    };
    const Case cases[] = {
        // One landscape photo: the box width (270) is taken, centred.
        {"one landscape", 1, 0, {400, 200}, {15, 82.5, 270, 135}},
        // One portrait photo: the box height.
        {"one portrait", 1, 0, {200, 400}, {82.5, 15, 135, 270}},
        // A landscape photo too tall for a flat box comes back to its height.
        {"two, first", 2, 0, {400, 300}, {70, 15, 160, 120}},
        {"two, second below", 2, 1, {400, 300}, {70, 165, 160, 120}},
        // Three photos: the third is at the top of the second column.
        {"three, second", 3, 1, {100, 100}, {15, 165, 120, 120}},
        {"three, third", 3, 2, {100, 100}, {165, 15, 120, 120}},
        // Nine: the last sits in the bottom right cell.
        {"nine, last", 9, 8, {100, 100}, {215, 215, 70, 70}},
        // Twelve: 3 x 4, the fifth (index 4) opens the second column.
        {"twelve, fifth", 12, 4, {100, 100}, {127.5, 15, 45, 45}},
        {"past the batch", 3, 3, {100, 100}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rect frame = FreeCollageRules::batchFrame(c.count, c.index, c.picture, canvas);
        EXPECT_NEAR(frame.origin.x, c.frame.origin.x, 1e-9);
        EXPECT_NEAR(frame.origin.y, c.frame.origin.y, 1e-9);
        EXPECT_NEAR(frame.width(), c.frame.width(), 1e-9);
        EXPECT_NEAR(frame.height(), c.frame.height(), 1e-9);
    }
}

TEST(FreeCollageRulesTest, ReplacementKeepsTheNewShapeInsideTheOldBounds) {
    struct Case {
        const char* name;
        Size bounds, picture, expected;
    };
    const Case cases[] = {
        {"narrower picture takes the height", {300, 200}, {100, 100}, {200, 200}},
        {"flatter picture takes the width", {300, 200}, {600, 100}, {300, 50}},
        {"same shape keeps the bounds", {300, 200}, {600, 400}, {300, 200}},
        {"empty picture keeps the bounds", {300, 200}, {0, 0}, {300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Size size = FreeCollageRules::replacementSize(c.bounds, c.picture);
        EXPECT_NEAR(size.width, c.expected.width, 1e-4);
        EXPECT_NEAR(size.height, c.expected.height, 1e-4);
    }
    Size inside = FreeCollageRules::insideFit({100, 50}, {300, 300});
    EXPECT_EQ(inside, (Size{300, 150}));
}

TEST(FreeCollageRulesTest, StartingRowAndCanvasShape) {
    struct Row {
        std::optional<std::string> stored;
        size_t row;
    };
    const Row rows[] = {{std::nullopt, 0}, {"2.7015873016", 8}, {"0.5625", 3}, {"", 1}, {"7", 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored.value_or("none"));
        EXPECT_EQ(FreeCollageRules::startingRatioRow(r.stored), r.row);
    }
    ASSERT_EQ(FreeCollageRules::arrayRatio().size(), 22u);
    EXPECT_EQ(FreeCollageRules::arrayRatio()[8].at("name"), "Cover");

    const Rect area{0, 100, 300, 400};
    struct Shape {
        size_t row;
        Rect frame;
    };
    const Shape shapes[] = {
        {0, {0, 150, 300, 300}},        // 1:1
        {1, area},                      // "No Frame": the area itself
        {6, {0, 225, 300, 150}},        // 2:1
        {3, {37.5, 100, 225, 400}},     // Story, 9:16, limited by the height
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.row);
        Rect frame = FreeCollageRules::canvasFrame(FreeCollageRules::ratioOfRow(s.row), area);
        EXPECT_NEAR(frame.origin.x, s.frame.origin.x, 1e-9);
        EXPECT_NEAR(frame.origin.y, s.frame.origin.y, 1e-9);
        EXPECT_NEAR(frame.width(), s.frame.width(), 1e-9);
        EXPECT_NEAR(frame.height(), s.frame.height(), 1e-9);
    }
    // 1:1 to 2:1 moves a centre at (150, 100) to (150, 50).
    EXPECT_EQ(FreeCollageRules::movedCentre({150, 100}, {300, 300}, {300, 150}), (Point{150, 50}));
}

}  // namespace
}  // namespace velta
