// The shape cut: the crop rectangle's rounding and the masked cut, for
// upright and sideways photos.

#include "tools/effects/StickerShapeCrop.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

TEST(StickerShapeCropTest, CropRectRoundsBothSidesUpWhenOneIsWholeElseDown) {
    struct Case { const char* name; Point offset; Size view; double zoom; Rect want; };
    const Case cases[] = {
        {"zoom 1", {10.4, 20.6}, {300, 300}, 1, {10, 21, 300, 300}},
        {"zoom 0.5: whole sides", {10, 20}, {300, 200}, 0.5, {20, 40, 600, 400}},
        // 1 / 0.3 in single precision: 300 * f is 999.99997, within the
        // tolerance of whole, so both sides round up (250.5 * f to 835).
        {"zoom 0.3", {0, 0}, {300, 250.5}, 0.3, {0, 0, 1000, 835}},
        // 1 / 0.7: 100 * f is 142.857..., not whole: both round down.
        {"zoom 0.7", {0, 0}, {100, 100.5}, 0.7, {0, 0, 142, 143}},
        {"zoom 3", {31, 62}, {250, 250}, 3, {10, 21, 83, 83}},
    };
    for (const auto& c : cases) EXPECT_EQ(StickerShapeCrop::cropRect(c.offset, c.view, c.zoom), c.want) << c.name;
    EXPECT_TRUE(StickerShapeCrop::isWhole(600));
    EXPECT_TRUE(StickerShapeCrop::isWhole(600 - 1e-12));
    EXPECT_FALSE(StickerShapeCrop::isWhole(600.01));
    EXPECT_TRUE(StickerShapeCrop::isWhole(0));
}

// Four quadrants: red, green / blue, white (as displayed).
graphics::ImagePtr quadrants(int w, int h) {
    auto picture = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture->row(y)[x] = y < h / 2 ? (x < w / 2 ? 0xFFFF0000u : 0xFF00FF00u)
                                           : (x < w / 2 ? 0xFF0000FFu : 0xFFFFFFFFu);
    picture->markDirty();
    return picture;
}

TEST(StickerShapeCropTest, TheMaskCutsWhatTheViewShowedAndClearsTheRest) {
    // A 100 x 100 triangle mask at (50, 50) of the shape view, over a view
    // that shows the photo's lower-right 100 x 100 at zoom 1.
    graphics::Path mask;
    mask.moveTo({50, 150});
    mask.lineTo({150, 150});
    mask.lineTo({150, 50});
    mask.close();
    auto cut = StickerShapeCrop::croppedImage(quadrants(200, 200), {100, 100, 100, 100}, 1, mask);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixelWidth(), 100);
    EXPECT_EQ(cut->pixelHeight(), 100);
    EXPECT_EQ(cut->colorAt(90, 90), graphics::Color::whiteColor()) << "inside the triangle";
    EXPECT_EQ(cut->colorAt(10, 10).a, 0) << "outside the triangle";

    // Zoomed out to 0.5, the same mask covers 200 x 200 photo points.
    auto whole = StickerShapeCrop::croppedImage(quadrants(200, 200), {0, 0, 200, 200}, 0.5, mask);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->pixelWidth(), 200);
    EXPECT_EQ(whole->colorAt(190, 20), graphics::Color::rgba(0, 1, 0));
    EXPECT_EQ(whole->colorAt(190, 190), graphics::Color::whiteColor());
    EXPECT_EQ(whole->colorAt(20, 20).a, 0);

    EXPECT_FALSE(StickerShapeCrop::croppedImage(nullptr, {0, 0, 10, 10}, 1, mask));
    EXPECT_FALSE(StickerShapeCrop::croppedImage(quadrants(20, 20), {0, 0, 10, 10}, 0, mask));
    EXPECT_FALSE(StickerShapeCrop::croppedImage(quadrants(20, 20), {0, 0, 10, 10}, 1, {}));
    EXPECT_FALSE(StickerShapeCrop::croppedImage(quadrants(20, 20), {40, 40, 10, 10}, 1, mask)) << "off the photo";
}

TEST(StickerShapeCropTest, ASidewaysPhotoIsCutFromTheRegionTheUserSaw) {
    // Stored 200 x 100, shown turned a quarter clockwise: 100 x 200. Its
    // shown top-left quarter comes from the stored bottom-left.
    auto stored = graphics::Image::create(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) stored->row(y)[x] = (x < 100 && y >= 50) ? 0xFFFF0000u : 0xFF0000FFu;
    stored->markDirty();
    stored->setOrientation(graphics::Orientation::Right);
    ASSERT_EQ(stored->size(), (Size{100, 200}));
    graphics::Path mask;
    mask.addRect({0, 0, 50, 100});
    auto cut = StickerShapeCrop::croppedImage(stored, {0, 0, 50, 100}, 1, mask);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->orientation(), graphics::Orientation::Up);
    EXPECT_EQ(cut->pixelWidth(), 50);
    EXPECT_EQ(cut->pixelHeight(), 100);
    EXPECT_EQ(cut->colorAt(25, 50), graphics::Color::rgba(1, 0, 0));
}

}  // namespace
}  // namespace velta
