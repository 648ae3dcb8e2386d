// Strokes in the clear blend mode: along the pixel grid or not, they clear
// what they cover, and their shadow clears softly about them and nowhere
// else.

#include <gtest/gtest.h>

#include "platform/graphics/Context.h"

namespace {

using graphics::Color;

// The stroke covers rows 45 to 55. Its shadow, moved down by 2.5, is centred on 52.5, so row 58
// lies just beyond both and is reached only by the blur.
TEST(ClearingShadowTest, ClearsBySoftAlphaOnlyAboutTheStroke) {
    auto ctx = graphics::Context::create({100, 100});
    ctx->setFillColor(Color::rgba(1, 0, 0));
    ctx->fillRect({0, 0, 100, 100});
    graphics::Path line;
    line.moveTo({10, 50});
    line.lineTo({90, 50});
    ctx->setLineWidth(10);
    ctx->setBlendMode(graphics::BlendMode::Clear);
    ctx->setShadow({2.5, 2.5}, 10, Color::rgba(0, 0, 0, 1.0 / 3.0));
    ctx->strokePath(line);
    const auto& picture = *ctx->image();
    EXPECT_EQ(picture.colorAt(50, 50).a, 0) << "the stroke itself clears";
    EXPECT_EQ(picture.colorAt(50, 10), Color::rgba(1, 0, 0)) << "far from the stroke nothing changes";
    EXPECT_EQ(picture.colorAt(5, 95), Color::rgba(1, 0, 0));
    const double edge = picture.colorAt(50, 58).a;
    // Even a full shadow of alpha 1/3 leaves 2/3 of the opaque red, about 0.67, hence a lower
    // bound of 0.6.
    EXPECT_GT(edge, 0.6) << "the shadow clears a third at most";
    EXPECT_LT(edge, 0.99) << "but it does clear beside the stroke";
}

TEST(ClearingShadowTest, StrokesClearWhetherOrNotTheyFollowThePixelGrid) {
    // A tilt of 0.7 takes the line off the pixel rows but moves its middle by only 0.35, so at x =
    // 50 row 50 stays covered and row 60 stays clear of the stroke.
    for (double tilt : {0.0, 0.7}) {
        auto ctx = graphics::Context::create({100, 100});
        ctx->setFillColor(Color::rgba(0, 0, 1));
        ctx->fillRect({0, 0, 100, 100});
        graphics::Path line;
        line.moveTo({10, 50});
        line.lineTo({90, 50 + tilt});
        ctx->setLineWidth(10);
        ctx->setBlendMode(graphics::BlendMode::Clear);
        ctx->strokePath(line);
        EXPECT_EQ(ctx->image()->colorAt(50, 50).a, 0) << tilt;
        EXPECT_EQ(ctx->image()->colorAt(50, 60), Color::rgba(0, 0, 1)) << tilt;
    }
}

}  // namespace
