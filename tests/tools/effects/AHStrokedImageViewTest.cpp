// The outline view: the mask grows by the stroke width and the rim shows
// the stroke colour around the picture.

#include "tools/effects/AHStrokedImageView.h"

#include <gtest/gtest.h>

#include "platform/graphics/Context.h"

namespace velta {
namespace {

TEST(AHStrokedImageViewTest, TheMaskGrowsByTheWidthAndTheRimTakesTheColour) {
    // A 20 x 20 picture with an opaque 4 x 4 red square in the middle.
    auto picture = graphics::Image::create(20, 20);
    for (int y = 8; y < 12; ++y)
        for (int x = 8; x < 12; ++x) picture->row(y)[x] = 0xFFFF0000u;
    picture->markDirty();

    AHStrokedImageView view({0, 0, 20, 20});
    EXPECT_EQ(view.strokeWidth(), 0);
    EXPECT_EQ(view.strokeColor(), graphics::Color::whiteColor());
    view.setImage(picture);
    ASSERT_TRUE(view.maskImage());
    EXPECT_EQ(view.maskImage()->colorAt(7, 10).r, 0) << "width 0: the alpha itself";

    view.setStrokeWidth(3);
    view.setStrokeColor(graphics::Color::rgba(0, 0, 1));
    ASSERT_TRUE(view.maskImage());
    struct Probe { int x, y; bool grown; };
    // A diamond of radius 1 three times: |dx| + |dy| <= 3 from the square.
    for (const Probe p : {Probe{5, 10, true}, Probe{4, 10, false}, Probe{6, 7, true}, Probe{6, 6, false}})
        EXPECT_EQ(view.maskImage()->colorAt(p.x, p.y).r > 0.5, p.grown) << p.x << "," << p.y;

    auto canvas = graphics::Context::create({20, 20}, 1);
    view.draw(*canvas, view.bounds());
    auto drawn = canvas->makeImage();
    EXPECT_EQ(drawn->colorAt(10, 10), graphics::Color::rgba(1, 0, 0)) << "the picture on top";
    EXPECT_EQ(drawn->colorAt(6, 10), graphics::Color::rgba(0, 0, 1)) << "the rim";
    EXPECT_EQ(drawn->colorAt(1, 1).a, 0) << "outside the rim";
}

}  // namespace
}  // namespace velta
