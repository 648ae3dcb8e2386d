// Cutting a canvas snapshot into grid tiles: the 23 layouts' tile
// rectangles and posting order, and the tiles' pixels after a real PNG
// round trip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/graphics/ImageCodec.h"
#include "tools/gridsplit/GridTiles.h"
#include "tools/gridsplit/ImageCutObject.h"

namespace velta {
namespace {

// Each pixel carries its own coordinates: red = x mod 256, green =
// y mod 256, blue = the high bits of both.
graphics::ImagePtr coordinatePicture(int width, int height, double scale) {
    // Rows are filled through raw pointers in 0xAARRGGBB order. Alpha is 255 throughout, so
    // premultiplying could not change a colour and the coordinates stay exact. Blue keeps four
    // high bits for x and four for y, which limits a picture to 4096 pixels a side before
    // coordinates repeat.
    auto picture = graphics::Image::create(width, height, scale);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->row(y)[x] = 0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 |
                                 uint32_t((x >> 8) | (y >> 8) << 4);
    picture->markDirty();
    return picture;
}

// Undoes the packing of coordinatePicture. For the pixel at x = 1124, y = 1000, red is 100, green
// is 232 and blue is 0x34; the low nibble 4 gives 4 * 256 + 100 = 1124 and the high nibble 3 gives
// 3 * 256 + 232 = 1000.
std::pair<int, int> coordinatesAt(const graphics::Image& image, int x, int y) {
    const uint32_t px = image.row(y)[x];
    const int low = int(px & 0xFF);
    return {int(px >> 16 & 0xFF) | (low & 0xF) << 8, int(px >> 8 & 0xFF) | (low >> 4) << 8};
}

// The scale is given again when decoding, so the result has the scale the caller wants. A failure
// is recorded with EXPECT, which does not stop the test, so the returned image can be null and the
// caller must check it before use.
graphics::ImagePtr throughPng(const graphics::Image& image, double scale) {
    auto encoded = graphics::ImageCodec::encodePNG(image);
    EXPECT_TRUE(encoded) << encoded.error;
    auto decoded = graphics::ImageCodec::decode(encoded.bytes, scale);
    EXPECT_TRUE(decoded.image) << decoded.error;
    return decoded.image;
}

// The snapshot the editor's canvas gives for a layout: `width` pixels wide
// and width / ratio high, as the canvas keeps the ratio.
int snapshotHeight(int width, double ratio) { return int(std::lround(width / ratio)); }

TEST(GridTilesTest, EveryLayoutsTilesCoverTheSnapshotInReadingOrderWithoutGaps) {
    const auto layouts = ImageCutObject::allLayouts();
    ASSERT_EQ(layouts.size(), 23u);
    for (size_t row = 0; row < layouts.size(); ++row) {
        const auto& layout = *layouts[row];
        const int rows = GridTiles::rowsForRatio(layout.ratio);
        SCOPED_TRACE("layout row " + std::to_string(row) + " " + layout.title);
        EXPECT_EQ(layout.title, "3 X " + std::to_string(rows)) << "the title names the rows the ratio gives";
        // The line count has a floor of 3: "3 X 1" has one row but still 3 lines, while "3 X 5"
        // has 5.
        EXPECT_EQ(layout.numberOfLine, std::max(3, rows)) << "grid cells a third of the canvas wide";
        // The widths cover each remainder of a division by 3: 1125 divides evenly into 375, 1000
        // leaves 1 and 641 leaves 2. The last two put the cuts between whole pixels.
        for (int width : {1125, 1000, 641}) {
            const int height = snapshotHeight(width, layout.ratio);
            const auto rects = GridTiles::tileRects(width, height, layout.ratio);
            // This must be an ASSERT, since the loop below indexes neighbours by the row and
            // column worked out from i.
            ASSERT_EQ(rects.size(), size_t(rows) * 3);
            // No pixel row or column is lost between tiles, and neighbours
            // share at most one.
            for (size_t i = 0; i < rects.size(); ++i) {
                const auto& r = rects[i];
                // Tiles run left to right and then down, so tile 7 is column 1 of row 2, its left
                // neighbour is tile 6 and the one above it is tile 4.
                const int c = int(i % 3), rr = int(i / 3);
                EXPECT_GT(r.width, 0);
                EXPECT_GT(r.height, 0);
                if (c == 0) { EXPECT_EQ(r.x, 0); }
                if (c == 2) { EXPECT_EQ(r.x + r.width, width); }
                if (c > 0) {
                    const auto& left = rects[i - 1];
                    // At a width of 1000 the first cut falls at 333.33. The left tile may end at
                    // 334 while the next starts at 333, so both hold column 333. An overlap of 0
                    // or 1 passes; a negative one would mean a lost column.
                    EXPECT_GE(left.x + left.width, r.x) << "a column lost before tile " << i;
                    EXPECT_LE(left.x + left.width - r.x, 1) << "more than one column shared";
                }
                if (rr == 0) { EXPECT_EQ(r.y, 0); }
                if (rr > 0) {
                    const auto& above = rects[i - 3];
                    EXPECT_GE(above.y + above.height, r.y) << "a row lost before tile " << i;
                    EXPECT_LE(above.y + above.height - r.y, 1);
                }
            }
            // One pixel of slack is allowed because the snapshot's height is itself rounded. At
            // width 1000 and ratio 1.5 the height is 667, while two rows of 333.33 end at 666.67.
            EXPECT_GE(rects.back().y + rects.back().height, height - 1) << "the rows reach the bottom";
        }
        // The covered tiles lie within the layout's rows.
        if (layout.arrayFilledIndex) {
            for (const auto& p : *layout.arrayFilledIndex) EXPECT_LT(p.item, rows * 3);
        }
    }
}

TEST(GridTilesTest, RowsFromTheRatioAreExactAndAnyOtherRatioGivesOneRow) {
    // The ratio is width over height and the cells are square, so rows are 3 / ratio: 0.75 gives
    // 4. A near miss is not rounded to the closest layout: 0.61 gives 1, not 5. Zero also gives
    // one row.
    const struct {
        double ratio;
        int rows;
    } cases[] = {{3, 1}, {1.5, 2}, {1, 3}, {0.75, 4}, {0.6, 5}, {0.61, 1}, {2, 1}, {0, 1}};
    for (const auto& c : cases) EXPECT_EQ(GridTiles::rowsForRatio(c.ratio), c.rows) << c.ratio;
}

// Tiles are the snapshot's own pixels, at scale 1: each tile's corners hold
// the coordinates of its rectangle's corners in the snapshot.
TEST(GridTilesTest, TilesAreTheSnapshotsPixelsRoundedOutward) {
    const struct {
        const char* name;
        int width;
        double ratio;
    } cases[] = {{"3 X 3 on a 3x screen", 1125, 1}, {"3 X 1, width not a multiple of 3", 1000, 3},
                 {"3 X 5", 642, 0.6}, {"3 X 2, odd width", 641, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int height = snapshotHeight(c.width, c.ratio);
        auto snapshot = throughPng(*coordinatePicture(c.width, height, 3), 3);
        ASSERT_TRUE(snapshot);
        const auto tiles = GridTiles::cut(*snapshot, c.ratio);
        const auto rects = GridTiles::tileRects(c.width, height, c.ratio);
        ASSERT_EQ(tiles.size(), rects.size());
        // Collects the snapshot columns found in the top pixel row of every tile. A column shared
        // by two neighbours counts once in the set, so its size equals the snapshot's width only
        // if no column was dropped.
        std::set<int> columns;
        for (size_t i = 0; i < tiles.size(); ++i) {
            const auto& tile = *tiles[i];
            const auto& r = rects[i];
            // The snapshot has scale 3, but a tile counts plain pixels, so its size can be
            // compared directly with its rectangle.
            EXPECT_EQ(tile.scale(), 1);
            EXPECT_EQ(tile.pixelWidth(), r.width);
            EXPECT_EQ(tile.pixelHeight(), r.height);
            EXPECT_EQ(coordinatesAt(tile, 0, 0), std::make_pair(r.x, r.y)) << "tile " << i;
            // The last pixel inside a rectangle is at x + width - 1. With both opposite corners
            // right, a tile that is shifted or resampled to the same size would be noticed.
            EXPECT_EQ(coordinatesAt(tile, tile.pixelWidth() - 1, tile.pixelHeight() - 1),
                      std::make_pair(r.x + r.width - 1, r.y + r.height - 1))
                << "tile " << i;
            for (int x = 0; x < tile.pixelWidth(); ++x) columns.insert(coordinatesAt(tile, x, 0).first);
        }
        EXPECT_EQ(int(columns.size()), c.width) << "every pixel column of the snapshot is in a tile";
    }
}

// A profile grid shows the newest post first, so the tile posted last lands at the top left. Here
// 300 x 500 gives five rows of 100-pixel tiles; posting[2] is grid tile 12, at x = 0, y = 400.
TEST(GridTilesTest, PostingOrderStartsAtTheBottomRightTile) {
    auto snapshot = coordinatePicture(300, 500, 1);
    const auto grid = GridTiles::cut(*snapshot, 0.6);
    const auto posting = GridTiles::postingOrder(grid);
    ASSERT_EQ(posting.size(), 15u);
    EXPECT_EQ(coordinatesAt(*posting.front(), 0, 0), std::make_pair(200, 400)) << "number 1: bottom right";
    EXPECT_EQ(coordinatesAt(*posting[2], 0, 0), std::make_pair(0, 400)) << "number 3: bottom left";
    EXPECT_EQ(coordinatesAt(*posting.back(), 0, 0), std::make_pair(0, 0)) << "the last: top left";
}

TEST(GridTilesTest, AnEmptyPartGivesNoTile) {
    auto picture = coordinatePicture(30, 30, 1);
    EXPECT_EQ(GridTiles::crop(*picture, {0, 0, 0, 10}), nullptr);
    EXPECT_EQ(GridTiles::crop(*picture, {40, 0, 10, 10}), nullptr) << "wholly outside";
    // The part asked for runs from 20 to 40 on a picture that ends at 30, so 10 pixels remain in
    // each direction. A partial overlap is cut down, and null is kept for parts with no pixel at
    // all.
    auto clipped = GridTiles::crop(*picture, {20, 20, 20, 20});
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->pixelWidth(), 10) << "clipped to the picture";
}

// The snapshot keeps the photo's own pixels: a 3 x 3 of a 4000 x 3000 photo
// filling a 370-point square canvas gives tiles of about 1333 pixels.
TEST(GridTilesTest, SnapshotScaleKeepsThePhotosResolutionWithinTheBudget) {
    // The canvas and shownWidth are in points, pictureWidth is in pixels and the budget is a total
    // pixel count. shownWidth can exceed the canvas when the picture overflows it, and 0 for both
    // widths stands for no photo.
    struct Case {
        const char* name;
        foundation::Size canvas;
        int pictureWidth;
        double shownWidth;
        int64_t budget;
        double scale;
    };
    const int64_t big = int64_t(1) << 26;
    // The first row shows 4000 pixels across 493.33 points, about 8.1 per point, yet 4000 / 370 =
    // 10.81 is expected because it is finer. In the budget row 400 x 400 points at scale 10 are
    // exactly 4000 x 4000 pixels. In the last row the budget overrides even the screen's 3, but
    // stops at 1.
    const Case cases[] = {
        {"landscape filling a square: its width across the canvas", {370, 370}, 4000, 493.33, big, 4000 / 370.0},
        {"portrait filling a square: its own pixels", {370, 370}, 3000, 370, big, 3000 / 370.0},
        {"zoomed in twice: the finer of the two", {370, 370}, 3000, 740, big, 3000 / 370.0},
        {"a small photo keeps the screen's scale", {370, 370}, 300, 370, big, 3},
        {"no photo: the screen's scale", {370, 370}, 0, 0, big, 3},
        {"past the budget: the budget's scale", {400, 400}, 40000, 400, 4000 * 4000, 10},
        {"a budget below the screen never goes under 1", {400, 400}, 4000, 400, 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(GridTiles::snapshotScale(c.canvas, c.pictureWidth, c.shownWidth, 3, c.budget), c.scale, 1e-9);
    }
    const double scale = GridTiles::snapshotScale({370, 370}, 4000, 493.33, 3, big);
    // The scale 4000 / 370 turns 370 points back into 4000 pixels, a third of which is 1333.33.
    // Rounding the middle tile outward can make it 1334, hence the tolerance of 1.
    const auto rects = GridTiles::tileRects(int(std::lround(370 * scale)), int(std::lround(370 * scale)), 1);
    ASSERT_EQ(rects.size(), 9u);
    EXPECT_NEAR(rects[4].width, 1333, 1);
}

}  // namespace
}  // namespace velta
