// The slideshow's arithmetic: tile shapes, slide placement, the time of a
// slide and where each slide starts in the movie, and reordering.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/slideshow/SlideshowRules.h"

namespace velta {
namespace {

using namespace SlideshowRules;

TEST(SlideshowRules, OrderTilesTakeTheFormatsShape) {
    struct Case {
        uint64_t format;
        bool pad;
        double width, spacing;
        double tileWidth, tileHeight;
    };
    // Phone 359 wide, spacing 8: four columns of 83.75 (Square, Portrait),
    // three of 114.33 (Landscape); an unknown format is Landscape.
    const Case cases[] = {
        {kSquare, false, 359, 8, 83, 83},
        {kPortrait, false, 359, 8, 83, 148},   // floor(83.75 x 16 / 9)
        {kLandscape, false, 359, 8, 114, 64},  // floor(114.33 x 9 / 16)
        {7, false, 359, 8, 114, 64},
        {kSquare, true, 808, 8, 128, 128},     // six columns on iPad
        {kLandscape, true, 808, 8, 196, 110},  // four
    };
    for (const auto& c : cases) {
        auto size = orderTileSize(c.format, c.pad, c.width, c.spacing);
        EXPECT_EQ(size.width, c.tileWidth) << "format " << c.format << " pad " << c.pad;
        EXPECT_EQ(size.height, c.tileHeight) << "format " << c.format << " pad " << c.pad;
    }
}

TEST(SlideshowRules, SlideAreaKeepsTheFormatInsideTheRoom) {
    foundation::Rect room{0, 100, 375, 500};
    auto square = slideArea(kSquare, room);
    EXPECT_EQ(square.size.width, 375);
    EXPECT_EQ(square.size.height, 375);
    EXPECT_DOUBLE_EQ(square.origin.y, 100 + (500 - 375) / 2.0);
    auto portrait = slideArea(kPortrait, room);  // height-bound: 500 high, 281 wide
    EXPECT_EQ(portrait.size.height, 500);
    EXPECT_EQ(portrait.size.width, 281);
    auto landscape = slideArea(kLandscape, room);
    EXPECT_EQ(landscape.size.width, 375);
    EXPECT_EQ(landscape.size.height, 210);
}

TEST(SlideshowRules, SlidesFillOrFitTheirArea) {
    struct Case {
        const char* what;
        int pw, ph;
        bool fit;
        foundation::Size size;
        double zoom;
        foundation::Point offset;
    };
    // A 300 x 300 point area at scale 2 (600 x 600 pixels).
    const Case cases[] = {
        // Smaller than the area in either direction: its own size, zoomed up.
        {"small landscape, fill", 400, 200, false, {400, 200}, 1.5, {150, 0}},
        {"small landscape, fit", 400, 200, true, {400, 200}, 0.75, {0, 0}},
        // Larger: the longer side scaled to the area's pixels.
        {"large landscape, fill", 1200, 800, false, {600, 400}, 0.75, {75, 0}},
        {"large portrait, fit", 800, 1200, true, {400, 600}, 0.5, {0, 0}},
        {"large square, fill", 1000, 1000, false, {600, 600}, 0.5, {0, 0}},
    };
    for (const auto& c : cases) {
        auto place = placeSlide({300, 300}, 2, c.pw, c.ph, c.fit);
        EXPECT_EQ(place.sizeForSlideShow.width, c.size.width) << c.what;
        EXPECT_EQ(place.sizeForSlideShow.height, c.size.height) << c.what;
        EXPECT_DOUBLE_EQ(place.minimumZoomScale, c.zoom) << c.what;
        EXPECT_DOUBLE_EQ(place.offset.x, c.offset.x) << c.what;
        EXPECT_DOUBLE_EQ(place.offset.y, c.offset.y) << c.what;
    }
}

TEST(SlideshowRules, SlideTimeIsOneDecimalAndNeverBelowATenth) {
    const std::pair<double, double> cases[] = {{2.96, 3.0}, {2.04, 2.0}, {0.04, 0.1}, {0.0, 0.1}, {-3, 0.1}, {7.25, 7.2}};
    for (const auto& [value, kept] : cases) EXPECT_NEAR(roundedSlideSeconds(value), kept, 1e-9) << value;
    EXPECT_EQ(speedTitle(3.0, 3), "Total Time : 9.0 [ 3.0 / Slide ]");
}

TEST(SlideshowRules, SlidesStartOnWholeThirtiethsAndTheLastLastsAFullSlide) {
    // 2.3 s is 2.2999999523 in single precision: 68.99999857 frames a slide.
    const std::vector<std::pair<size_t, int64_t>> at23 = {{0, 0}, {1, 68}, {2, 137}, {3, 206}};
    for (const auto& [k, frames] : at23) EXPECT_EQ(slideStartFrames(2.3, k), frames) << "slide " << k;
    // Three slides of 2.0 s: starts at 0, 2 and 4 s, the movie ends at 6 s.
    for (size_t k = 0; k <= 3; ++k) EXPECT_EQ(slideStartFrames(2.0, k), int64_t(60 * k));
}

TEST(SlideshowRules, MovesKeepTheAddTileFirst) {
    struct Case {
        size_t from, to;
        bool moved;
        std::string order;
    };
    // Grid items count the add tile at 0; photo i is item i + 1.
    const Case cases[] = {
        {3, 1, true, "BRG"},   // blue dragged first
        {1, 3, true, "GBR"},   // red dragged last
        {2, 0, false, "RGB"},  // onto the add tile
        {0, 2, false, "RGB"},  // the add tile itself
        {2, 2, false, "RGB"},
        {4, 1, false, "RGB"},  // no such item
    };
    for (const auto& c : cases) {
        std::vector<char> list = {'R', 'G', 'B'};
        EXPECT_EQ(moveOrderItem(list, c.from, c.to), c.moved) << c.from << " -> " << c.to;
        EXPECT_EQ(std::string(list.begin(), list.end()), c.order) << c.from << " -> " << c.to;
    }
    EXPECT_FALSE(canDelete(2));
    EXPECT_TRUE(canDelete(3));
}

}  // namespace
}  // namespace velta
