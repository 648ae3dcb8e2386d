#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/PhotoEffects.h"
#include "tests/kit/PipelinePictures.h"

namespace {

using namespace pipelinetest;

TEST(EyeBandTest, BandFollowsTheReportedEyes) {
    const foundation::Rect face{10, 20, 50, 100};  // fh = 100
    struct Case {
        bool left, right;
        double leftY, rightY;
        double y, height;
    };
    const std::vector<Case> cases = {
        {true, true, 60, 50, 40, 30},     // top 50, bottom 60: from 40, min(70, 30)
        {true, false, 60, 0, 50, 20},     // left only: top = bottom = 60
        {false, true, 0, 60, 0, 70},      // right only: top 0, bottom 60: min(70, 80)
        {true, true, 5, 8, 0, 18},        // near the top edge: clamped at 0, min(18, 23)
    };
    for (const auto& c : cases) {
        auto band = velta::PhotoEffects::eyeBand(300, face, c.left, c.leftY, c.right, c.rightY);
        EXPECT_DOUBLE_EQ(band.origin.x, 0);
        EXPECT_DOUBLE_EQ(band.size.width, 300);
        EXPECT_DOUBLE_EQ(band.origin.y, c.y) << c.left << c.right;
        EXPECT_DOUBLE_EQ(band.size.height, c.height) << c.left << c.right;
    }
}

// ---- The kept focus filter and the picture's orientation.

// Every other effect row keeps the picture's size and changes it; the eye
// band without a face is the black-and-white copy.
TEST(PhotoEffectsTest, EveryRowKeepsTheSizeAndChangesThePicture) {
    auto picture = photo();
    velta::PhotoEffects effects;
    effects.resourcePicture = [](const std::string&) { return ImagePtr(); };
    for (int row : {1, 3, 5, 7, 8, 9, 10, 11, 12, 16, 17, 18}) {
        auto out = effects.apply(row, 0.5, picture);
        ASSERT_TRUE(out) << row;
        EXPECT_EQ(out->pixelWidth(), 64) << row;
        EXPECT_EQ(out->pixelHeight(), 48) << row;
        EXPECT_GT(maxDifference(*out, *picture), 8) << row;
    }
    auto noFace = effects.apply(1, 0.5, picture);
    const Color grey = noFace->colorAt(40, 10);
    EXPECT_NEAR(grey.r, grey.b, 0.01);
    EXPECT_NEAR(grey.r, grey.g, 0.01);
    EXPECT_FALSE(effects.apply(0, 0.5, picture));
    EXPECT_FALSE(effects.apply(20, 0.5, picture));
    EXPECT_FALSE(effects.apply(4, 0.5, nullptr));
}

TEST(PhotoEffectsTest, AddLayerToTintsOnlyInsideTheRectangle) {
    auto picture = solid(20, 10, Color::rgba(0.8, 0.6, 0.4));
    auto tinted = velta::PhotoEffects::addLayerTo(picture, Color::rgba(1, 0, 0.5), {0, 0, 10, 10});
    ASSERT_TRUE(tinted);
    const Color inside = tinted->colorAt(5, 5), outside = tinted->colorAt(15, 5);
    EXPECT_NEAR(inside.r, 0.8, 0.01);
    EXPECT_NEAR(inside.g, 0.0, 0.01);
    EXPECT_NEAR(inside.b, 0.2, 0.01);
    EXPECT_NEAR(outside.g, 0.6, 0.01);
    EXPECT_NEAR(outside.a, 1, 0.01);
}

}  // namespace
