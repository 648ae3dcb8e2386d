/*
 * Checks the collage layouts along four paths: the table of layouts, the crop arithmetic, the
 * composition of shots into a grid and the masks over a camera view. Ratios are width over height
 * throughout, so a smaller number means a narrower picture. The geometry is compared as plain
 * numbers, and images are filled with flat colours so that a single pixel tells which shot a cell
 * holds. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "input/SelfieLayouts.h"
#include "platform/graphics/ImageOps.h"

namespace velta {
namespace {

using foundation::Rect;
using foundation::Size;

TEST(SelfieLayoutsTest, RowsHoldTheirShotsRatiosAndTypes) {
    auto rows = SelfieLayouts::arrayLayouts();
    ASSERT_EQ(rows.size(), 16u);
    struct Case {
        size_t row;
        const char* name;
        uint64_t shots;
        double ratio;
        uint64_t type;
    };
    // In the sampled rows after the first, the type is one less than the row: row 12 holds type
    // 11. Code that mixes up the two indexes picks the neighbouring layout.
    const Case cases[] = {{0, "None", 1, 0.5625, 0},    {2, "layout_1", 1, 1.0, 1},     {3, "layout_2", 2, 0.75, 2},
                          {6, "layout_5", 4, 0.75, 5},  {12, "layout_11", 3, 1.0 / 3, 11}, {15, "layout_14", 4, 4.0, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& layout = *rows[c.row];
        EXPECT_EQ(layout.strImageName.value_or(""), c.name);
        EXPECT_EQ(layout.noOfImages, c.shots);
        EXPECT_DOUBLE_EQ(layout.ratio(), c.ratio);
        EXPECT_EQ(layout.layoutType, c.type);
        // The miniature has a cell per shot (none for single shots).
        EXPECT_EQ(SelfieLayouts::thumbFrames(int(c.row)).size(), c.shots == 1 ? 0u : c.shots);
    }
}

TEST(SelfieLayoutsTest, CropKeepsACentredPartOfTheRatio) {
    struct Case {
        double w, h, ratio;
        Rect expected;
    };
    // A ratio below the picture's own keeps the full height, one above it keeps the full width.
    // 1280 x 720 at 0.75 keeps 720 * 0.75 = 540 columns and starts at (1280 - 540) / 2 = 370.
    const Case cases[] = {
        {720, 1280, 0.5625, {0, 0, 720, 1280}},    // already 9:16
        {720, 1280, 0.25, {200, 0, 320, 1280}},    // narrower: a centred strip of full height
        {720, 1280, 1.0, {0, 280, 720, 720}},      // wider: a centred band of full width
        {1280, 720, 0.75, {370, 0, 540, 720}},
        {300, 300, 3.0, {0, 100, 300, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " ratio " << c.ratio);
        EXPECT_EQ(SelfieLayouts::cropRect(c.w, c.h, c.ratio), c.expected);
    }
    auto picture = graphics::Image::filled(720, 1280, graphics::Color::whiteColor());
    auto cropped = SelfieLayouts::getImageWithRatio(picture, 1.0);
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->pixelWidth(), 720);
    EXPECT_EQ(cropped->pixelHeight(), 720);
}

TEST(SelfieLayoutsTest, CompositionPlacesEveryShotInItsCell) {
    struct Case {
        uint64_t type;
        int columns, rows;
    };
    // Types can share a grid and still differ in ratio: 5 and 14 are both one column of four
    // shots, but the table test gives them 0.75 and 4.0.
    const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 1}, {3, 1, 2}, {4, 2, 2}, {5, 1, 4}, {6, 2, 1},  {7, 1, 2},
                          {8, 2, 2}, {9, 2, 1}, {10, 1, 2}, {11, 3, 1}, {12, 1, 3}, {13, 4, 1}, {14, 1, 4}};
    // Four colours match the largest grid here, four cells; a case with more cells would index
    // past this array.
    const graphics::Color colours[] = {graphics::Color::rgba(1, 0, 0), graphics::Color::rgba(0, 1, 0),
                                       graphics::Color::rgba(0, 0, 1), graphics::Color::rgba(1, 1, 0)};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        const int count = c.columns * c.rows;
        std::vector<graphics::ImagePtr> shots;
        for (int i = 0; i < count; ++i) shots.push_back(graphics::Image::filled(30, 20, colours[i]));
        auto picture = SelfieLayouts::processImages(shots, c.type);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixelWidth(), 30 * c.columns);
        EXPECT_EQ(picture->pixelHeight(), 20 * c.rows);
        // Shot i sits at column i mod columns, row i div columns.
        for (int i = 0; i < count; ++i) {
            // Sampling the middle of a 30 x 20 cell keeps clear of its edges. Shot 3 in a 2 x 2
            // grid is read at (1 * 30 + 15, 1 * 20 + 10) = (45, 30).
            auto colour = graphics::ImageOps::colorAt(*picture, (i % c.columns) * 30 + 15, (i / c.columns) * 20 + 10);
            EXPECT_NEAR(colour.r, colours[i].r, 0.01) << "shot " << i;
            EXPECT_NEAR(colour.g, colours[i].g, 0.01) << "shot " << i;
            EXPECT_NEAR(colour.b, colours[i].b, 0.01) << "shot " << i;
        }
    }
}

TEST(SelfieLayoutsTest, LaterShotsAreDrawnAtTheFirstShotsSize) {
    std::vector<graphics::ImagePtr> shots = {graphics::Image::filled(40, 30, graphics::Color::rgba(1, 0, 0)),
                                             graphics::Image::filled(80, 60, graphics::Color::rgba(0, 0, 1))};
    auto picture = SelfieLayouts::processImages(shots, 2);
    ASSERT_TRUE(picture);
    // Two columns of the first shot's 40 x 30 make 80 x 30, so the second shot's 80 x 60 has no
    // say in the canvas. Column 70 lies in the second cell.
    EXPECT_EQ(picture->pixelWidth(), 80);
    EXPECT_EQ(picture->pixelHeight(), 30);
    EXPECT_NEAR(graphics::ImageOps::colorAt(*picture, 70, 25).b, 1.0, 0.01);
    EXPECT_FALSE(SelfieLayouts::processImages({}, 2));
}

TEST(SelfieLayoutsTest, MasksCoverWhatLiesOutsideTheRatio) {
    struct Case {
        Size view;
        double ratio;
        LayoutMasks expected;
    };
    // What the ratio leaves over is split evenly between two opposite sides. For 360 x 740 at
    // 0.5625 the visible height is 360 / 0.5625 = 640, and the remaining 100 gives 50 above and 50
    // below.
    const Case cases[] = {
        {{360, 640}, 0.5625, {0, 0, 0, 0}},   // a 9:16 screen shows it all
        {{360, 640}, 1.0, {0, 0, 140, 140}},  // square: bands above and below
        {{360, 640}, 0.25, {100, 100, 0, 0}},  // narrower than 9:16: side masks
        {{360, 740}, 0.5625, {0, 0, 50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio);
        auto m = SelfieLayouts::masks(c.view, c.ratio);
        EXPECT_DOUBLE_EQ(m.left, c.expected.left);
        EXPECT_DOUBLE_EQ(m.right, c.expected.right);
        EXPECT_DOUBLE_EQ(m.top, c.expected.top);
        EXPECT_DOUBLE_EQ(m.bottom, c.expected.bottom);
    }
}

}  // namespace
}  // namespace velta
