/*
 * Checks how the pixel size and scale of an effect canvas are chosen under a pixel budget, and how
 * a photo becomes an upright copy at scale 1, with null for null or empty input.
 */
#include "tools/effects/EffectCanvas.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

TEST(EffectCanvasTest, KeepsTheScreenScaleWithinTheBudgetAndFallsBackAboveIt) {
    struct Case { foundation::Size points; double scale; int64_t budget; int width, height; double used; };
    // Sides are cut down to whole pixels, so 4000 x 1.41421356 = 5656.85 gives 5656 and the
    // product stays within the budget. In the third case 200 x 200 is over 10000, and the fallback
    // sqrt(10000 / 10000) = 1 lands exactly on it. An empty side gives no pixels at scale 1.
    const Case cases[] = {
        {{400, 300}, 3, kEffectPixelBudget, 1200, 900, 3},
        // 4000x3000 at 3 is 108 MP: falls back to sqrt(24e6 / 12e6).
        {{4000, 3000}, 3, kEffectPixelBudget, 5656, 4242, 1.41421356},
        {{100, 100}, 2, 10000, 100, 100, 1},
        {{0, 300}, 3, kEffectPixelBudget, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EffectCanvasSize size = effectCanvasSize(c.points, c.scale, c.budget);
        EXPECT_EQ(size.pixelWidth, c.width) << c.points.width;
        EXPECT_EQ(size.pixelHeight, c.height) << c.points.width;
        EXPECT_NEAR(size.scale, c.used, 1e-6) << c.points.width;
        EXPECT_LE(int64_t(size.pixelWidth) * size.pixelHeight, c.budget);
    }
}

TEST(EffectCanvasTest, InputIsMadeUprightAtScaleOneWithoutTouchingTheOriginal) {
    graphics::ImagePtr photo = graphics::Image::filled(4, 2, graphics::Color{1, 0, 0, 1}, 2.0);
    photo->row(0)[0] = 0xff00ff00;  // a green corner to follow
    photo->setOrientation(graphics::Orientation::Right);

    graphics::ImagePtr upright = uprightEffectInput(photo);
    ASSERT_TRUE(upright);
    // The quarter turn swaps the sides, so 4 x 2 becomes 2 x 4.
    EXPECT_EQ(upright->pixelWidth(), 2);
    EXPECT_EQ(upright->pixelHeight(), 4);
    EXPECT_EQ(upright->orientation(), graphics::Orientation::Up);
    EXPECT_EQ(upright->scale(), 1.0);
    // Turned a quarter clockwise, the stored top-left corner shows top-right.
    EXPECT_EQ(upright->row(0)[1], 0xff00ff00u);
    EXPECT_EQ(photo->scale(), 2.0);
    EXPECT_EQ(photo->orientation(), graphics::Orientation::Right);

    EXPECT_EQ(uprightEffectInput(nullptr), nullptr);
    EXPECT_EQ(uprightEffectInput(graphics::Image::empty()), nullptr);
}

}  // namespace
}  // namespace velta
