// The batch editor's pictures: the saved sizes within the pixel budget, the
// grid's tiles, and a photo composed on its canvas with each background,
// a lookup and the effects, which follow the category's name.

#include <gtest/gtest.h>

#include <cmath>

#include "kit/PhotoEffects.h"
#include "platform/graphics/Context.h"
#include "tools/gridsplit/BatchPicture.h"

namespace velta {
namespace {

using graphics::Color;

graphics::ImagePtr solid(int w, int h, Color c) { return graphics::Image::filled(w, h, c); }

bool near(Color a, Color b, double tolerance = 0.04) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

double ratioOf(const std::string& name) {
    for (const auto& row : BatchPicture::ratios())
        if (row.name == name) return row.value();
    ADD_FAILURE() << "no ratio " << name;
    return 1;
}

TEST(MultiCutPictureTest, SavedSizesFollowQualityRatioAndScaleWithinTheBudget) {
    struct Case {
        int64_t quality;
        const char* ratio;
        double scale;
        int width, height;  // 0: reduced, checked against the budget
    };
    const Case cases[] = {
        {2, "1:1", 3, 6144, 6144},  // exactly the budget: kept
        {1, "1:2", 2, 2048, 4096},
        {1, "21:9", 1, 1024, 439},  // 1024 / 2.333... = 438.86 points
        {3, "4:5", 1, 3072, 3840},
        {0, "1:1", 1, 2048, 2048},  // a stored quality outside 1..3 counts as 2
        {7, "1:1", 1, 2048, 2048},
        {3, "9:21", 3, 0, 0},  // 9216 x 21504 unreduced
        {3, "1:1", 3, 0, 0},   // 9216 x 9216 unreduced
        {3, "21:9", 3, 9216, 3950},  // within the budget: kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ratio) + " q" + std::to_string(c.quality) + " s" + std::to_string(c.scale));
        const double ratio = ratioOf(c.ratio);
        const BatchSize size = BatchPicture::exportSize(c.quality, ratio, c.scale);
        const int64_t q = c.quality < 1 || c.quality > 3 ? 2 : c.quality;
        EXPECT_DOUBLE_EQ(size.points.width, q * 1024.0);
        EXPECT_NEAR(size.points.height, q * 1024.0 / ratio, 1e-6);
        if (c.width) {
            EXPECT_FALSE(size.reduced);
            EXPECT_EQ(size.pixelWidth, c.width);
            EXPECT_EQ(size.pixelHeight, c.height);
            continue;
        }
        EXPECT_TRUE(size.reduced);
        EXPECT_LT(size.scale, c.scale);
        EXPECT_LE(double(size.pixelWidth) * size.pixelHeight, BatchPicture::kPixelBudget);
        // Nearly the whole budget is used and the ratio is kept to a pixel.
        EXPECT_GT(double(size.pixelWidth) * size.pixelHeight, 0.999 * BatchPicture::kPixelBudget);
        EXPECT_NEAR(size.pixelWidth / ratio, size.pixelHeight, 1.0);
    }
}

TEST(MultiCutPictureTest, GridTilesTakeTheRatioInTwoOrThreeColumns) {
    struct Case {
        const char* ratio;
        bool pad;
        int columns;
    };
    const Case cases[] = {{"16:9", false, 2}, {"9:16", false, 3}, {"1:1", false, 3}, {"1:1", true, 4},
                          {"21:9", true, 3},  {"4:5", false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const double r = ratioOf(c.ratio);
        const auto tile = BatchPicture::tileSize(370, 10, r, c.pad);
        const double d = (370 - (c.columns - 1) * 10.0) / c.columns;
        EXPECT_EQ(tile.width, std::floor(d));
        EXPECT_NEAR(tile.height, std::floor(float(d) / float(r)), 1e-9);
        EXPECT_LE(c.columns * tile.width + (c.columns - 1) * 10, 370.0);
    }
}

// A 200 x 100 photo, red on its left half and green on its right, on a
// 100 x 100 canvas: fitted, it covers rows 25..75; bands above and below.
class MultiCutComposeTest : public ::testing::Test {
protected:
    void SetUp() override {
        photo_ = graphics::Image::create(200, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) photo_->row(y)[x] = x < 100 ? 0xFFFF0000u : 0xFF00FF00u;
        photo_->markDirty();
        size_.points = {100, 100};
        size_.scale = 1;
        size_.pixelWidth = size_.pixelHeight = 100;
    }
    graphics::ImagePtr compose(const BatchLook& look) {
        BatchFilters filters(look);
        return BatchPicture::compose(photo_, filters, size_);
    }
    graphics::ImagePtr photo_;
    BatchSize size_;
};

TEST_F(MultiCutComposeTest, ThePhotoIsFittedWithBandsOfTheBackground) {
    BatchLook colour;
    colour.colour = Color::rgba(0, 0, 1);
    BatchLook blur;
    blur.backdrop = BatchLook::Backdrop::Blur;
    blur.blurRadius = 4;
    blur.colour = Color::rgba(0, 0, 1);  // covered by the blurred copy
    auto tile = graphics::Image::create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tile->row(y)[x] = (x < 2) ? 0xFFFFFFFFu : 0xFF000000u;
    tile->markDirty();
    BatchLook pattern;
    pattern.pattern = tile;

    auto plain = compose(colour);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixelWidth(), 100);
    EXPECT_EQ(plain->pixelHeight(), 100);
    EXPECT_TRUE(near(plain->colorAt(25, 50), Color::rgba(1, 0, 0)));
    EXPECT_TRUE(near(plain->colorAt(75, 50), Color::rgba(0, 1, 0)));
    EXPECT_TRUE(near(plain->colorAt(50, 5), Color::rgba(0, 0, 1))) << "top band";
    EXPECT_TRUE(near(plain->colorAt(50, 95), Color::rgba(0, 0, 1))) << "bottom band";

    // Blurred: the bands show the photo aspect-filled and blurred (red on
    // the left, green on the right, no blue), the photo sharp in between.
    auto blurred = compose(blur);
    ASSERT_TRUE(blurred);
    const Color left = blurred->colorAt(10, 5), right = blurred->colorAt(90, 95);
    EXPECT_GT(left.r, 0.8);
    EXPECT_LT(left.b, 0.05);
    EXPECT_GT(right.g, 0.8);
    EXPECT_LT(right.b, 0.05);
    const Color seam = blurred->colorAt(50, 5);
    EXPECT_GT(seam.r, 0.15) << "blurred across the red-green edge";
    EXPECT_GT(seam.g, 0.15);
    EXPECT_TRUE(near(blurred->colorAt(25, 50), Color::rgba(1, 0, 0)));

    // A pattern: its tiles in the bands, two white columns then two black.
    auto tiled = compose(pattern);
    ASSERT_TRUE(tiled);
    EXPECT_TRUE(near(tiled->colorAt(0, 5), Color::whiteColor()));
    EXPECT_TRUE(near(tiled->colorAt(2, 5), Color::black()));
    EXPECT_TRUE(near(tiled->colorAt(4, 5), Color::whiteColor()));
}

TEST_F(MultiCutComposeTest, EffectsFollowTheCategoryNameAndBadLookupsKeepThePhoto) {
    struct Case {
        const char* name;
        std::string category;
        int row;
        graphics::ImagePtr lookup;
        Color left;  // the photo's red half after the filter
    };
    const Case cases[] = {
        {"colour invert under EFFECT", PhotoEffects::kCategory, 3, nullptr, Color::rgba(0, 1, 1)},
        {"row 3 of a filter pack is no effect", "BRIGHT", 3, nullptr, Color::rgba(1, 0, 0)},
        {"row 0 of EFFECT is none", PhotoEffects::kCategory, 0, nullptr, Color::rgba(1, 0, 0)},
        {"a row past the eight is none", PhotoEffects::kCategory, 9, nullptr, Color::rgba(1, 0, 0)},
        {"a lookup that is no table", "COLOR", 2, solid(30, 17, Color::rgba(0, 0, 1)), Color::rgba(1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BatchLook look;
        look.filterCategory = c.category;
        look.filterRow = c.row;
        look.lookup = c.lookup;
        look.intensity = 1;
        auto out = compose(look);
        ASSERT_TRUE(out);
        EXPECT_TRUE(near(out->colorAt(25, 50), c.left)) << out->colorAt(25, 50).r << " " << out->colorAt(25, 50).g;
    }
    EXPECT_FALSE(BatchPicture::compose(nullptr, BatchFilters(BatchLook{}), size_)) << "no photo, no picture";
}

}  // namespace
}  // namespace velta
