#include "app/AppPictures.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Log.h"

using velta::AppPictures;

// The screens' picture names come from the bundle the build made.
TEST(AppPictures, BundlePicturesByNameAndNothingForUnknownNames) {
    struct Case { std::string name; foundation::Size size; bool animated; };
    const Case cases[] = {
        {"stickerDelete", {24, 24}, false}, {"BrushType19", {64, 64}, false}, {"ratio_21x9", {40, 40}, false},
        {"UserThumb", {120, 120}, false},   {"Download", {40, 40}, true},
    };
    for (const Case& c : cases) {
        graphics::ImagePtr img = AppPictures::named(c.name, 2);
        ASSERT_TRUE(img) << c.name;
        EXPECT_EQ(img->size(), c.size) << c.name;
        EXPECT_EQ(img->isAnimated(), c.animated) << c.name;
    }
    int lines = 0;
    auto previous = foundation::setLogSink([&](std::string_view) { ++lines; });
    EXPECT_FALSE(AppPictures::named("NoSuchPictureAnywhere", 2));
    EXPECT_FALSE(AppPictures::named("NoSuchPictureAnywhere", 2));
    foundation::setLogSink(previous);
    EXPECT_EQ(lines, 1);
    // The drawn pages keep their own sizes.
    graphics::ImagePtr page = AppPictures::named("welcome_0", {100, 50}, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pixelWidth(), 100);
    // Any other name asked for at a size is the bundle's picture (the
    // camera's strip asks so for "None" and the store's sign).
    graphics::ImagePtr bundled = AppPictures::named("tabStore1", {50, 50}, 2);
    ASSERT_TRUE(bundled);
    EXPECT_EQ(bundled->size(), (foundation::Size{40, 40}));
}
