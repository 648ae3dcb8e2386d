// The grid mode's arithmetic on its own: a layout's cells scaled to the
// canvas at each spacing step, cell strings that are no cell, the spacing
// button's steps, the shuffle pick and the picture's cover size.

#include <gtest/gtest.h>

#include <set>

#include "editors/collage/GridFrames.h"
#include "model/FrameString.h"

namespace velta {
namespace {

using foundation::Rect;
using foundation::Size;

Rect parsedGridCell(const std::string& cell) {
    auto rect = FrameString::parseCell(cell);
    EXPECT_TRUE(rect) << cell;
    return rect.value_or(Rect{});
}

void expectGridRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-6);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-6);
    EXPECT_NEAR(got.width(), want.width(), 1e-6);
    EXPECT_NEAR(got.height(), want.height(), 1e-6);
}

TEST(GridFramesTest, ASingleCellOnA300PointCanvasAtEachSpacingStep) {
    struct Case {
        int spacing;
        Rect cell;
    };
    const Case cases[] = {
        {0, {6.5625, 6.5625, 286.875, 286.875}},
        // 7 - 3.5 is cut to 3 before scaling; the far edge grows by 7.
        {1, {3 * 300.0 / 320, 3 * 300.0 / 320, 313 * 300.0 / 320, 313 * 300.0 / 320}},
        {2, {0, 0, 300, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        auto frames = GridFrames::canvasFrames({"7_7_306_306"}, c.spacing, {300, 300});
        ASSERT_EQ(frames.size(), 1u);
        expectGridRect(parsedGridCell(frames[0]), c.cell);
    }
}

TEST(GridFramesTest, StepOneNarrowsAndStepTwoClosesTheGapBetweenTwoColumns) {
    const std::vector<std::string> layout = {"7_7_149_306", "163_7_150_306"};
    struct Case {
        int spacing;
        double leftRight, rightLeft;  // design units: the left cell's right edge, the right cell's left edge
    };
    // Step 1: 3.5 units off each cell's near side and onto its width, the
    // fractions then dropped (3.5 -> 3, 152.5 -> 152, 159.5 -> 159).
    const Case cases[] = {{0, 156, 163}, {1, 155, 159}, {2, 156, 156}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        auto frames = GridFrames::canvasFrames(layout, c.spacing, {320, 320});
        ASSERT_EQ(frames.size(), 2u);
        auto left = parsedGridCell(frames[0]), right = parsedGridCell(frames[1]);
        EXPECT_NEAR(left.maxX(), c.leftRight, 1e-6);
        EXPECT_NEAR(right.origin.x, c.rightLeft, 1e-6);
        if (c.spacing == 2) EXPECT_NEAR(right.maxX(), 320, 1e-6);
    }
}

TEST(GridFramesTest, StringsThatAreNoCellAreLeftOut) {
    const std::vector<std::string> layout = {"7_7_306_306", "a_b_c_d", "7_7_150", "", "7_7_0_100", "7_7_10_nan",
                                             "7_7_10_10_10", "1e999_7_10_10", "7_7_10_-3", "20.5_30_40_50"};
    auto frames = GridFrames::canvasFrames(layout, 0, {320, 320});
    ASSERT_EQ(frames.size(), 2u);
    expectGridRect(parsedGridCell(frames[0]), {7, 7, 306, 306});
    expectGridRect(parsedGridCell(frames[1]), {20, 30, 40, 50});  // fractions dropped
    EXPECT_TRUE(GridFrames::canvasFrames({}, 1, {300, 300}).empty());
}

TEST(GridFramesTest, SpacingStepsGoRoundInThreeTaps) {
    struct Case {
        int from, to;
    };
    const Case cases[] = {{0, 1}, {1, 2}, {2, 0}, {-4, 0}, {7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(GridFrames::nextSpacing(c.from), c.to);
    }
}

TEST(GridFramesTest, ShufflePicksAmongTheOfferedLayoutsAndNoneWhenThereAreNone) {
    std::mt19937 random(1234);
    EXPECT_EQ(GridFrames::shufflePick(0, random), std::nullopt);
    std::set<size_t> seen;
    for (int i = 0; i < 200; ++i) {
        auto pick = GridFrames::shufflePick(5, random);
        ASSERT_TRUE(pick);
        ASSERT_LT(*pick, 5u);
        seen.insert(*pick);
    }
    EXPECT_EQ(seen.size(), 5u);  // every layout can come up
    EXPECT_EQ(GridFrames::shufflePick(1, random), std::optional<size_t>(0));
}

TEST(GridFramesTest, CoverSizeKeepsTheShapeAndCoversTheBox) {
    struct Case {
        const char* name;
        Size picture, box, cover;
    };
    const Case cases[] = {
        {"wide picture, square box", {400, 200}, {100, 100}, {200, 100}},
        {"tall picture, wide box", {100, 300}, {150, 100}, {150, 450}},
        {"square picture, tall box", {50, 50}, {80, 120}, {120, 120}},
        {"no width", {0, 50}, {80, 120}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Size got = GridFrames::coverSize(c.picture, c.box);
        EXPECT_NEAR(got.width, c.cover.width, 1e-9);
        EXPECT_NEAR(got.height, c.cover.height, 1e-9);
    }
}

}  // namespace
}  // namespace velta
