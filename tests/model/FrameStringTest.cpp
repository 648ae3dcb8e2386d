/*
 * Checks the text form of frame layouts: a frame string is cut at "|" into cells, each cell is
 * parsed into a rect, and the rect is scaled to a canvas or a thumbnail and written back as text.
 * The expected numbers put cells on a grid 320 units wide, so a 640 canvas doubles them and an 80
 * thumbnail quarters them. The tests share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/FrameString.h"

namespace velta {
namespace {

using foundation::Rect;
using foundation::Size;

TEST(FrameStringTest, FrameStringsSplitIntoCellStrings) {
    EXPECT_EQ(FrameString::cellStrings("7_7_306_306"), std::vector<std::string>{"7_7_306_306"});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(FrameString::cellStrings("7_7_150_306|164_7_149_306"),
              (std::vector<std::string>{"7_7_150_306", "164_7_149_306"}));
}

struct ParseCase {
    const char* cell;
    std::optional<Rect> expected;
};

TEST(FrameStringTest, CellStringsReadFourNumbers) {
    const ParseCase cases[] = {
        {"7_7_306_306", Rect(7, 7, 306, 306)},
        {"53_13_100_140", Rect(53, 13, 100, 140)},
        {"3.5_0.25_10_12.75", Rect(3.5, 0.25, 10, 12.75)},
        {"-7_7_314_320", Rect(-7, 7, 314, 320)},
        {"7_7_306", std::nullopt},
        {"7_7_306_306_1", std::nullopt},
        {"", std::nullopt},
        {"a_7_306_306", Rect(0, 7, 306, 306)},  // text that is no number reads 0
    };
    for (const auto& c : cases) EXPECT_EQ(FrameString::parseCell(c.cell), c.expected) << c.cell;
}

struct CanvasCase {
    const char* cell;
    int spacing;
    Size canvas;
    Rect expected;
};

// Spacing s moves the near edges out by 3.5 * s and adds that much to the size, then adds it once
// more where the far edge touches the margin. At spacing 2, the cell 164_7_149_306 starts at 164 -
// 7 = 157 and is 149 + 14 = 163 wide, so it ends at 320.
TEST(FrameStringTest, CanvasScalingAppliesSpacingDropsFractionsAndScalesEachAxis) {
    const CanvasCase cases[] = {
        {"7_7_306_306", 0, {640, 640}, {14, 14, 612, 612}},
        {"7_7_306_306", 1, {640, 640}, {6, 6, 626, 626}},  // 3.5, 3.5, 313, 313 lose their fractions
        {"7_7_306_306", 2, {640, 640}, {0, 0, 640, 640}},
        {"7_7_306_306", 0, {640, 320}, {14, 7, 612, 306}},
        // Inner edges grow by the spacing once, outer edges twice.
        {"7_7_150_306", 2, {320, 320}, {0, 0, 157, 320}},
        {"164_7_149_306", 2, {320, 320}, {157, 0, 163, 320}},
        {"164_7_149_306", 1, {640, 640}, {320, 6, 312, 626}},  // 160.5 -> 160; 149 + 7 = 156
        // A far edge at 311 is within the margin (311 + 7 >= 318): it counts as touching.
        {"7_7_304_304", 2, {320, 320}, {0, 0, 318, 318}},
        // At 310 it does not.
        {"7_7_303_303", 2, {320, 320}, {0, 0, 310, 310}},
    };
    for (const auto& c : cases) {
        auto cell = FrameString::parseCell(c.cell);
        // Ends the test before an empty optional could be dereferenced below.
        ASSERT_TRUE(cell);
        EXPECT_EQ(FrameString::canvasRect(*cell, c.spacing, c.canvas), c.expected)
            << c.cell << " spacing " << c.spacing << " on " << c.canvas.width << "x" << c.canvas.height;
    }
}

TEST(FrameStringTest, ThumbnailScalingKeepsFractions) {
    EXPECT_EQ(FrameString::thumbnailRect(Rect(7, 7, 306, 306), 80), Rect(1.75, 1.75, 76.5, 76.5));
    EXPECT_EQ(FrameString::thumbnailRect(Rect(53, 13, 100, 140), 160), Rect(26.5, 6.5, 50, 70));
}

TEST(FrameStringTest, ScaledCellsWriteBackWithSixDecimals) {
    EXPECT_EQ(FrameString::cellString(Rect(6, 6, 626, 626)), "6.000000_6.000000_626.000000_626.000000");
    EXPECT_EQ(FrameString::cellString(Rect(1.75, 0.5, 76.5, 3)), "1.750000_0.500000_76.500000_3.000000");
    // Six decimals hold these values exactly, so the reread rect can be compared for equality.
    auto back = FrameString::parseCell(FrameString::cellString(Rect(1.75, 0.5, 76.5, 3)));
    EXPECT_EQ(back, Rect(1.75, 0.5, 76.5, 3));
}

}  // namespace
}  // namespace velta
