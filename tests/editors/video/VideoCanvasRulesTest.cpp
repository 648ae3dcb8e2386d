// The video editor's canvas shapes with the output sizes they hand to the
// share screen, and the transition list kept one entry per gap.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editors/video/VideoCanvasRatio.h"
#include "editors/video/VideoTransitionList.h"

namespace velta {
namespace {

// Checks the canvas and transition rules through direct calls, with no screen or player involved.
// Two of the tests walk a table of inputs and expected results, so a new case there is one more
// row. Canvas rows are indexes into a list of twelve ratios, so reordering that list breaks the
// row numbers used here. Apart from row 0, which hands over the clip's own size, the resolution is
// the length of the shorter side.
struct OutputCase {
    size_t row;
    int resolution;
    double width, height;  // as handed over, rounded
};

TEST(VideoCanvasRatioTest, OutputSizesAsHandedOver) {
    const foundation::Size portraitClip{1080, 1920};
    const OutputCase cases[] = {
        {0, 720, 1080, 1920},  {1, 720, 720, 720},     {2, 1080, 1080, 1350}, {3, 720, 720, 1280},
        {4, 720, 1280, 720},   {5, 1080, 1440, 1080},  {6, 720, 1440, 720},   {7, 720, 720, 1080},
        {8, 1080, 1080, 1440}, {9, 720, 720, 1440},    {10, 1080, 1620, 1080}, {11, 720, 720, 1558},
        {11, 1080, 1080, 2337},
    };
    for (const auto& c : cases) {
        // Row 3 at 720 gives 720 by 1280 and row 4 gives 1280 by 720. Rounding comes last, which
        // is why whole numbers can be compared exactly below.
        auto size = VideoCanvasRatio::roundedOutput(VideoCanvasRatio::outputSize(c.row, portraitClip, c.resolution));
        EXPECT_EQ(size.width, c.width) << "row " << c.row << " at " << c.resolution;
        EXPECT_EQ(size.height, c.height) << "row " << c.row << " at " << c.resolution;
    }
    // The 2:3 row's unrounded height is just under 1080.
    EXPECT_LT(VideoCanvasRatio::outputSize(7, portraitClip, 720).height, 1080.0);
}

TEST(VideoCanvasRatioTest, RowsNamesAndFallbacks) {
    ASSERT_EQ(VideoCanvasRatio::arrayRatio().size(), 12u);
    ASSERT_EQ(VideoCanvasRatio::chooserRatio().size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(VideoCanvasRatio::arrayRatio()[i].at("ratio"), VideoCanvasRatio::chooserRatio()[i].at("ratio"));
        EXPECT_EQ(VideoCanvasRatio::arrayRatio()[i].at("image"), VideoCanvasRatio::chooserRatio()[i].at("image"));
    }
    EXPECT_EQ(VideoCanvasRatio::chooserRatio()[3].at("name"), "9:16 (Story)");
    EXPECT_EQ(VideoCanvasRatio::arrayRatio()[3].at("name"), "Story");
    // Rows run from 0 to 11, so both 12 and -1 fall back to row 0.
    EXPECT_EQ(VideoCanvasRatio::rowOrOriginal(12), 0u);
    EXPECT_EQ(VideoCanvasRatio::rowOrOriginal(-1), 0u);
    EXPECT_EQ(VideoCanvasRatio::rowOrOriginal(11), 11u);
    // 9 / 16 = 0.5625 is row 3; a ratio that no row has gives nullopt, not row 0.
    EXPECT_EQ(VideoCanvasRatio::rowWithRatio("0.5625"), std::optional<size_t>(3));
    EXPECT_EQ(VideoCanvasRatio::rowWithRatio("0.33"), std::nullopt);
    // "Original" without a first clip's size never gives a broken canvas.
    EXPECT_EQ(VideoCanvasRatio::canvasMultiplier(0, {0, 0}), 1.0);
    EXPECT_DOUBLE_EQ(VideoCanvasRatio::canvasMultiplier(0, {640, 360}), 640.0 / 360.0);
}

TEST(VideoCanvasRatioTest, FittingCentresTheLargestRectangle) {
    auto r = VideoCanvasRatio::fitted({1920, 1080}, {0, 0, 300, 400});
    EXPECT_DOUBLE_EQ(r.width(), 300);
    // The width limits this fit: 300 / 1920 = 0.15625 and 1080 * 0.15625 = 168.75, centred at 400
    // / 2 = 200.
    EXPECT_DOUBLE_EQ(r.height(), 168.75);
    EXPECT_DOUBLE_EQ(r.midY(), 200);
    auto tall = VideoCanvasRatio::fitted({1080, 1920}, {0, 0, 400, 300});
    EXPECT_DOUBLE_EQ(tall.height(), 300);
    EXPECT_DOUBLE_EQ(tall.midX(), 200);
    auto empty = VideoCanvasRatio::fitted({0, 0}, {0, 0, 400, 300});
    EXPECT_EQ(empty.width(), 0);
    // A size of zero must not be divided by, or the centre would become NaN or infinite.
    EXPECT_TRUE(std::isfinite(empty.midX()));
}

TEST(VideoTransitionListTest, OneEntryPerGapWithinTheTypes) {
    struct Case {
        std::vector<int64_t> stored;
        size_t clips;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        {{}, 3, {5, 5}},             // older drafts without a list
        {{1, 2, 3, 4}, 3, {1, 2}},   // extras dropped
        {{-4, 99}, 3, {0, 11}},      // types clamped into the list
        {{7}, 1, {}},                // one clip, no gap
        {{}, 0, {}},
    };
    // Three clips have two gaps, hence two entries, and 5 is the type given to a gap without a
    // stored one. With no clips, clips - 1 in size_t would wrap round to a huge count.
    for (const auto& c : cases) EXPECT_EQ(VideoTransitionList::normalised(c.stored, c.clips, 5), c.expected);
    auto items = VideoTransitionList::arrayTransition();
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(*items[1]->strEditFeatureTitle, "Cross Fade");
    EXPECT_EQ(*items[1]->strEditFeatureImage, "transitionCross Fade");
    EXPECT_EQ(*items[11]->strEditFeatureTitle, "Slide Bottom");
}

}  // namespace
}  // namespace velta
