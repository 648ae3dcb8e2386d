/*
 * Checks the drawing screen's geometry functions as plain arithmetic on sizes, rectangles and
 * pixels, with no view or window. A content layout fits a picture to the scroll view, and the zoom
 * it yields is the kind of number the size slider's range is then worked out from. The pixel box
 * and the relative rectangle belong to saving: the first finds what was drawn, the second states
 * its place as fractions of the picture.
 */
#include "kit/DrawingScreenGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using foundation::Rect;
using foundation::Size;
namespace ds = velta::drawingscreen;

// With 1200 x 800 in 390 x 499 the content is 1200 x 1535.4 at zoom 0.325, leaving 367.7 above and
// below the picture. For 600 x 700, filling the height would give a content only 547 wide, less
// than the picture, so the width decides.
TEST(DrawingScreenGeometryTest, ContentTakesTheScrollViewsProportionsAndHoldsThePictureCentred) {
    const Size scroll{390, 499};
    const struct { const char* name; Size picture; Size content; double zoom; } cases[] = {
        {"landscape fills the width", {1200, 800}, {1200, 1200 * 499.0 / 390}, 390.0 / 1200},
        {"square fills the width", {500, 500}, {500, 500 * 499.0 / 390}, 390.0 / 500},
        {"portrait fills the height", {800, 1200}, {1200 * 390.0 / 499, 1200}, 499.0 / 1200},
        // Taller than wide, yet wider than the scroll view's proportions.
        {"wide portrait falls back to the width", {600, 700}, {600, 600 * 499.0 / 390}, 390.0 / 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = ds::contentLayout(c.picture, scroll);
        EXPECT_NEAR(layout.contentSize.width, c.content.width, 1e-9);
        EXPECT_NEAR(layout.contentSize.height, c.content.height, 1e-9);
        EXPECT_NEAR(layout.zoomScale, c.zoom, 1e-12);
        EXPECT_EQ(layout.pictureFrame.size, c.picture);
        EXPECT_NEAR(layout.pictureFrame.midX(), c.content.width / 2, 1e-9);
        EXPECT_NEAR(layout.pictureFrame.midY(), c.content.height / 2, 1e-9);
        EXPECT_GE(layout.pictureFrame.origin.x, -1e-9);
        EXPECT_GE(layout.pictureFrame.origin.y, -1e-9);
        // The whole content fills the scroll view at the zoom.
        EXPECT_NEAR(layout.contentSize.width * layout.zoomScale, scroll.width, 1e-9);
        EXPECT_NEAR(layout.contentSize.height * layout.zoomScale, scroll.height, 1e-9);
    }
    // A picture without width has no ratio to divide by; the zoom is then 1.
    const auto empty = ds::contentLayout({0, 800}, scroll);
    EXPECT_EQ(empty.zoomScale, 1);
}

// At zoom 0.325 the range is 3.08 to 123.08 and the start 3.08 + 120 / 3 = 43.08.
TEST(DrawingScreenGeometryTest, SizeSliderStartsAtAThirdOfItsZoomedRange) {
    const auto range = ds::sizeSliderRange(0.325);
    EXPECT_FLOAT_EQ(range.minimum, 1 / 0.325f);
    EXPECT_FLOAT_EQ(range.maximum, 40 / 0.325f);
    EXPECT_FLOAT_EQ(range.value, range.minimum + (range.maximum - range.minimum) / 3);
    const auto one = ds::sizeSliderRange(1);
    EXPECT_EQ(one.minimum, 1.0f);
    EXPECT_EQ(one.maximum, 40.0f);
    EXPECT_EQ(one.value, 14.0f);
}

// Each positive scale is minimum + maximum - value: 0.5 + 4 - 2.5 = 2. The last row would give 1 +
// 2 - 5 = -2 and is held at 0.
TEST(DrawingScreenGeometryTest, StampScaleFallsAsTheSizeRisesAndIsNeverZeroOrLess) {
    const struct { float minimum, maximum, value; double scale; } cases[] = {
        {0.5f, 4, 2.5f, 2}, {0.5f, 4, 4, 0.5}, {0.5f, 4, 0.5f, 4},
        {0, 4, 4, 0},      // a range starting at 0 would give scale 0: no stamp
        {-1, 4, 4, 0}, {1, 2, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + " " + std::to_string(c.maximum) + " " + std::to_string(c.value));
        EXPECT_DOUBLE_EQ(ds::brushStampScale(c.minimum, c.maximum, c.value), c.scale);
    }
}

TEST(DrawingScreenGeometryTest, DrawnBoxHoldsEveryPixelWithAlphaItsLastColumnAndRowIncluded) {
    auto image = graphics::Image::create(40, 30);
    EXPECT_EQ(ds::drawnPixelBox(*image), Rect{});  // nothing drawn: no box

    image->row(7)[5] = 0x01000000;  // the faintest alpha counts
    EXPECT_EQ(ds::drawnPixelBox(*image), (Rect{5, 7, 1, 1}));

    image->row(29)[39] = 0xff112233;  // the last column and row
    image->row(12)[2] = 0x80404040;
    // Columns 2 to 39 make 38, rows 7 to 29 make 23.
    EXPECT_EQ(ds::drawnPixelBox(*image), (Rect{2, 7, 38, 23}));
}

TEST(DrawingScreenGeometryTest, RelativeRectIsTheCentreOverHalfTheAreaAndTheCutOverTheArea) {
    const Size area{1200, 800};
    const auto centred = ds::relativeRect({500, 300, 200, 200}, area, {200, 200});
    EXPECT_DOUBLE_EQ(centred.origin.x, 1);
    EXPECT_DOUBLE_EQ(centred.origin.y, 1);
    EXPECT_DOUBLE_EQ(centred.width(), 200.0 / 1200);
    EXPECT_DOUBLE_EQ(centred.height(), 0.25);
    // The cut's centre (150, 50) over half the area (600, 400) gives 0.25 and 0.125.
    const auto corner = ds::relativeRect({0, 0, 300, 100}, area, {300, 100});
    EXPECT_DOUBLE_EQ(corner.origin.x, 0.25);
    EXPECT_DOUBLE_EQ(corner.origin.y, 0.125);
    EXPECT_EQ(ds::relativeRect({0, 0, 10, 10}, {0, 0}, {10, 10}), Rect{});
}

}  // namespace
