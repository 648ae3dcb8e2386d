#include <gtest/gtest.h>

#include <cmath>

#include "input/SelfieStickerPlacement.h"
#include "platform/graphics/ImageOps.h"

namespace velta {
namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

imaging::Face faceWithEyes(Point left, Point right, double yaw = 0, double roll = 0) {
    imaging::Face f;
    f.hasLeftEyePosition = f.hasRightEyePosition = true;
    f.leftEyePosition = left;
    f.rightEyePosition = right;
    f.yaw = yaw;
    f.roll = roll;
    return f;
}

TEST(SelfieStickerPlacementTest, AFixedOverlayIsPlacedByPositionAndWidthScale) {
    struct Case {
        double widthScale;
        Point position;
        Size picture;
        Rect expected;
    };
    const Case cases[] = {
        {1.0, {0.5, 0.5}, {540, 960}, {0, 0, 360, 640}},      // fills a 9:16 view
        {0.5, {0.25, 0.75}, {100, 50}, {0, 435, 180, 90}},
        {1.0, {0.5, 0.0}, {360, 100}, {0, -50, 360, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.widthScale);
        EXPECT_EQ(SelfieStickerPlacement::fixedOverlayFrame({360, 640}, c.widthScale, c.position, c.picture), c.expected);
    }
}

TEST(SelfieStickerPlacementTest, FaceStickersFollowTheEyesOfEachFace) {
    const Size frame{180, 320}, view{360, 640}, picture{200, 100};
    // Two faces: the second's eyes twice as far apart gives twice the width.
    auto near = SelfieStickerPlacement::faceSticker(faceWithEyes({40, 100}, {60, 100}), frame, view, 2.0, picture);
    auto far = SelfieStickerPlacement::faceSticker(faceWithEyes({100, 200}, {140, 200}), frame, view, 2.0, picture);
    EXPECT_NEAR(near.center.x, 100, 1e-6);
    EXPECT_NEAR(near.center.y, 200, 1e-6);
    EXPECT_NEAR(near.size.width, 80, 1e-3);   // eye distance 40 points x 2
    EXPECT_NEAR(near.size.height, 40, 1e-3);  // the picture's 2:1
    EXPECT_NEAR(far.size.width, 2 * near.size.width, 1e-3);
    EXPECT_NEAR(far.center.x, 240, 1e-6);
    // A mirrored reading puts the centre on the other side.
    auto flipped = SelfieStickerPlacement::faceSticker(faceWithEyes({40, 100}, {60, 100}), frame, view, 2.0, picture, true);
    EXPECT_NEAR(flipped.center.x, 360 - 100, 1e-6);
}

TEST(SelfieStickerPlacementTest, TheHeadsTurnNarrowsAndTiltsTheSticker) {
    const Size frame{100, 100}, view{100, 100}, picture{100, 100};
    auto turned = SelfieStickerPlacement::faceSticker(faceWithEyes({40, 50}, {60, 50}, 60, 0), frame, view, 1, picture);
    // A head turned 60 degrees shows the sticker at half its width.
    auto shown = turned.transform.apply(Size{20, 20});
    EXPECT_NEAR(shown.width, 10, 1e-6);
    EXPECT_NEAR(shown.height, 20, 1e-6);
    auto tilted = SelfieStickerPlacement::faceSticker(faceWithEyes({40, 50}, {60, 50}, 0, 90), frame, view, 1, picture);
    auto p = tilted.transform.apply(Point{1, 0});
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, -1, 1e-9);  // turned by minus the roll
}

TEST(SelfieStickerPlacementTest, BurningMapsTheViewOntoTheWholeShot) {
    // A red sticker over the left half of a 100 x 200 view, burnt into a
    // 50 x 50 shot of another shape: it covers the shot's left half.
    auto shot = graphics::Image::filled(50, 50, graphics::Color::rgba(0, 0, 1));
    auto sticker = graphics::Image::filled(10, 10, graphics::Color::rgba(1, 0, 0));
    BurntSticker left{sticker, {0, 0, 50, 200}, {50, 200}, {}};
    auto burnt = SelfieStickerPlacement::burn(shot, {100, 200}, {left});
    ASSERT_TRUE(burnt);
    EXPECT_EQ(burnt->pixelWidth(), 50);
    EXPECT_NEAR(graphics::ImageOps::colorAt(*burnt, 5, 45).r, 1, 0.01);
    EXPECT_NEAR(graphics::ImageOps::colorAt(*burnt, 45, 5).b, 1, 0.01);
    // The original is left as it was.
    EXPECT_NEAR(graphics::ImageOps::colorAt(*shot, 5, 45).b, 1, 0.01);
    // A half-turned sticker is drawn half as wide about its centre.
    BurntSticker narrowed{sticker, {25, 0, 50, 200}, {50, 200}, foundation::AffineTransform::scale(0.5, 1)};
    auto turned = SelfieStickerPlacement::burn(shot, {100, 200}, {narrowed});
    EXPECT_NEAR(graphics::ImageOps::colorAt(*turned, 25, 25).r, 1, 0.01);
    EXPECT_NEAR(graphics::ImageOps::colorAt(*turned, 15, 25).b, 1, 0.01);
}

}  // namespace
}  // namespace velta
