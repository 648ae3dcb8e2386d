#include "tools/effects/SplashPictures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/effects/SplashScreenFixture.h"
#include "tools/effects/SplashBrushSize.h"

namespace velta::splashtest {
namespace {

TEST(SplashPicturesTest, CopiesAreWrappedAtScaleTwoOverThePicturesExtent) {
    auto photo = checkerPhoto(120, 80);
    auto blurred = SplashPictures::blurred(photo, 1);
    auto mosaic = SplashPictures::pixellated(photo, 0.25);  // cells of 20 pixels
    for (const auto& copy : {blurred, mosaic}) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->pixelWidth(), 120);
        EXPECT_EQ(copy->pixelHeight(), 80);
        EXPECT_DOUBLE_EQ(copy->scale(), 2);
        EXPECT_EQ(copy->size(), (foundation::Size{60, 40}));
    }
    // The blur averages the 4-pixel squares to mid grey; its edges stay opaque.
    EXPECT_NEAR(blurred->colorAt(60, 40).r, 0.5, 0.1);
    EXPECT_EQ(blurred->colorAt(0, 0).a, 1);
    EXPECT_EQ(blurred->colorAt(119, 79).a, 1);
    // Mosaic cells are 20 pixels wide: along a row the colour changes only
    // every 20 pixels (a multiple of them), never inside a cell.
    int lastChange = -1;
    for (int x = 1; x < 120; ++x) {
        if (mosaic->colorAt(x, 40) == mosaic->colorAt(x - 1, 40)) continue;
        if (lastChange >= 0) {
            EXPECT_EQ((x - lastChange) % 20, 0) << x;
        }
        lastChange = x;
    }
    EXPECT_GE(lastChange, 0) << "the mosaic of a checkerboard has more than one colour";
    EXPECT_FALSE(SplashPictures::blurred(nullptr, 1));
    EXPECT_FALSE(SplashPictures::pixellated(nullptr, 1));
}

TEST(SplashPicturesTest, TheBlackAndWhiteCopyKeepsSizeScaleAndAlpha) {
    auto photo = twoColourPhoto(40, 20);
    photo->setScale(2);
    auto grey = SplashPictures::blackAndWhite(photo);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->size(), photo->size());
    EXPECT_DOUBLE_EQ(grey->scale(), 2);
    for (int x : {5, 35}) {
        EXPECT_TRUE(isGrey(grey->colorAt(x, 10))) << x;
        EXPECT_EQ(grey->colorAt(x, 10).a, 1);
    }
    EXPECT_NE(grey->colorAt(5, 10), grey->colorAt(35, 10)) << "red and blue give different greys";
}

TEST(SplashBrushSizeTest, RangesFollowTheExtentWithFloors) {
    struct Case { double extent, minimum, maximum, value; };
    const Case cases[] = {
        {500, 2.5, 30, 10},        // small: the floors of maximum and value
        {300, 2, 30, 10},          // smaller still: every floor
        {7000, 35, 350, 87.5},     // 4000 x 3000
        {0, 2, 30, 10},            // no picture
    };
    for (const auto& c : cases) {
        const auto size = SplashBrushSize::forExtent(c.extent);
        EXPECT_DOUBLE_EQ(size.minimum, c.minimum) << c.extent;
        EXPECT_DOUBLE_EQ(size.maximum, c.maximum) << c.extent;
        EXPECT_DOUBLE_EQ(size.value, c.value) << c.extent;
    }
}

TEST(SplashBrushSizeTest, PopUpTextIsTheDistanceFromTheDefaultInPercent) {
    struct Case { double value, defaultValue, minimum, maximum; const char* text; };
    const Case cases[] = {
        {2, 2, 2, 30, "0"},      {30, 2, 2, 30, "100"}, {16, 2, 2, 30, "50"},
        {10, 20, 0, 40, "50"},   // below the default: towards the minimum
        {25, 20, 0, 40, "25"},   // above it: towards the maximum
        {5, 10, 10, 40, "0"},    // the end below is the default itself
        {50, 40, 0, 40, "0"},    // the end above is the default itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplashBrushSize::popUpText(c.value, c.defaultValue, c.minimum, c.maximum), c.text) << c.value;
}

}  // namespace
}  // namespace velta::splashtest
