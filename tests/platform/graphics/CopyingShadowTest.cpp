// Strokes in the copy blend mode with a shadow: the stroke replaces what it
// covers, its shadow is drawn about it, and nothing else changes.

#include <gtest/gtest.h>

#include "platform/graphics/Context.h"

namespace {

using graphics::Color;

TEST(CopyingShadowTest, ReplacesOnlyAboutTheStroke) {
    auto ctx = graphics::Context::create({100, 100});
    ctx->setFillColor(Color::rgba(0, 1, 0));
    ctx->fillRect({0, 0, 100, 100});
    graphics::Path line;
    line.moveTo({10, 50});
    line.lineTo({90, 50});
    ctx->setLineWidth(10);
    ctx->setStrokeColor(Color::rgba(1, 0, 0, 0.5));
    ctx->setBlendMode(graphics::BlendMode::Copy);
    ctx->setShadow({0, 4}, 6, Color::rgba(0, 0, 1, 1));
    ctx->strokePath(line);
    const auto& picture = *ctx->image();
    EXPECT_NEAR(picture.colorAt(50, 50).a, 0.5, 0.01) << "the stroke replaces what it covers";
    EXPECT_EQ(picture.colorAt(50, 5), Color::rgba(0, 1, 0)) << "far from the stroke nothing changes";
    EXPECT_EQ(picture.colorAt(5, 95), Color::rgba(0, 1, 0));
    const Color below = picture.colorAt(50, 57);
    EXPECT_GT(below.b, 0.3) << "the shadow shows beside the stroke";
    EXPECT_EQ(below.a, 1) << "over what was there";
}

}  // namespace
