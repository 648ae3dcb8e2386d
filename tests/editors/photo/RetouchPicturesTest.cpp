/*
 * Checks the still-picture retouch functions directly on pixels, with no screen involved. The
 * bulge tests build faces by hand, run RetouchPictures, and compare the result with bulgedByName,
 * which applies the distortion one centre at a time with the radius written out as a number; the
 * two must agree exactly. The blur and smoothing tests look instead at how far a white block
 * spreads and whether a zero setting leaves the pixels alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editors/photo/RetouchPictures.h"
#include "platform/imaging/NamedFilter.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta {
namespace {

using phototest::gradientPhoto;

// A fine checkerboard of two greys: any bulge moves its squares.
graphics::ImagePtr checkerboard(int w, int h) {
    auto picture = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture->row(y)[x] = ((x / 3 + y / 3) % 2) ? 0xFFE0E0E0u : 0xFF202020u;
    // The pixels were written straight through row(), so the picture has to be told they changed
    // before a filter reads it.
    picture->markDirty();
    return picture;
}

// Fills in the bounds alone; a test that wants eyes or a mouth sets the flag as well as the
// position.
imaging::Face face(foundation::Rect bounds) {
    imaging::Face f;
    f.bounds = bounds;
    return f;
}

imaging::Face faceWithEyesAndMouth() {
    auto f = face({40, 40, 80, 96});  // shorter side 80: eye radius 10, mouth radius 26.7
    f.hasLeftEyePosition = f.hasRightEyePosition = f.hasMouthPosition = true;
    f.leftEyePosition = {60, 70};
    f.rightEyePosition = {100, 70};
    f.mouthPosition = {80, 110};
    return f;
}

bool samePixel(const graphics::Image& a, const graphics::Image& b, int x, int y) { return a.row(y)[x] == b.row(y)[x]; }

// The bulges as the picture filter by name makes them, with positions
// from the bottom left.
graphics::ImagePtr bulgedByName(graphics::ImagePtr picture, const std::vector<foundation::Point>& centres, double radius,
                                double scale) {
    // Each pass works on the previous pass's output, so where bulges overlap the order of the
    // centres matters.
    for (auto c : centres) {
        auto filter = imaging::NamedFilter::filterWithName("CIBumpDistortion");
        filter->setValue("inputImage", picture);
        // Face positions count from the top and the filter's from the bottom: in a picture 200
        // high, y 70 becomes 130.
        filter->setValue("inputCenter", foundation::Point{c.x, picture->pixelHeight() - c.y});
        filter->setValue("inputRadius", radius);
        filter->setValue("inputScale", scale);
        picture = filter->outputImage();
    }
    return picture;
}

TEST(RetouchPictures, EyeBulgesSitOnEveryFacesEyesWithAnEighthOfItsShorterSide) {
    const auto picture = checkerboard(240, 200);
    auto second = faceWithEyesAndMouth();
    // The shorter side is now 60, so this face's eye radius is 60 / 8 = 7.5, the value expected
    // below.
    second.bounds = {140, 60, 60, 70};
    second.leftEyePosition = {155, 85};
    second.rightEyePosition = {185, 85};
    second.mouthPosition = {170, 115};
    auto noEyes = face({20, 150, 40, 40});
    noEyes.hasMouthPosition = true;
    noEyes.mouthPosition = {40, 175};
    const std::vector<imaging::Face> faces = {faceWithEyesAndMouth(), second, noEyes};

    auto out = RetouchPictures::bumpedEyes(picture, faces, 0.5);
    ASSERT_TRUE(out);
    auto expected = bulgedByName(picture, {{60, 70}, {100, 70}}, 10, 0.5);
    expected = bulgedByName(expected, {{155, 85}, {185, 85}}, 7.5, 0.5);
    EXPECT_EQ(testsupport::comparePictures(*out, *expected).max, 0);
    // Inside an eye's circle the squares move; the face without eyes and
    // everything outside the circles stay as they were.
    int moved = 0;
    // Row 74 lies 4 below the eye's centre, and its farthest samples are about 8.1 pixels away,
    // inside the radius of 10. More than 3 of the 15 must differ, not all of them, because a moved
    // square can land on its own grey.
    for (int dx = -7; dx <= 7; ++dx) moved += !samePixel(*out, *picture, 60 + dx, 70 + 4);
    EXPECT_GT(moved, 3);
    for (int y = 150; y < 190; ++y)
        for (int x = 20; x < 60; ++x) ASSERT_TRUE(samePixel(*out, *picture, x, y)) << x << "," << y;
    // 12 below the centre, 2 beyond the radius.
    EXPECT_TRUE(samePixel(*out, *picture, 60, 82));
    // Scale 0 changes nothing; the input is never changed.
    auto none = RetouchPictures::bumpedEyes(picture, faces, 0);
    EXPECT_EQ(testsupport::comparePictures(*none, *picture).max, 0);
    EXPECT_NE(none.get(), picture.get());
}

TEST(RetouchPictures, MouthBulgesUseAThirdOfTheShorterSideAndShrinkBelowZero) {
    const auto picture = checkerboard(200, 200);
    const std::vector<imaging::Face> faces = {faceWithEyesAndMouth()};
    for (double scale : {0.4, -0.4}) {
        auto out = RetouchPictures::bumpedMouths(picture, faces, scale);
        ASSERT_TRUE(out);
        auto expected = bulgedByName(picture, {{80, 110}}, 80.0 / 3, scale);
        EXPECT_EQ(testsupport::comparePictures(*out, *expected).max, 0) << scale;
        // The eye is about 44.7 pixels from the mouth's centre, well outside the radius of 26.7.
        EXPECT_TRUE(samePixel(*out, *picture, 60, 70)) << "the eyes stay";
    }
    EXPECT_FALSE(RetouchPictures::bumpedMouths(nullptr, faces, 0.4));
}

TEST(RetouchPictures, AcneBlurIsABoxOfRadiusTenAtScaleOne) {
    // The input has scale 2 while the result must come back at scale 1 with the same 60 pixels, so
    // the distances below are counted in pixels, not points.
    auto dot = graphics::Image::filled(60, 60, graphics::Color::black(), 2.0);
    for (int y = 28; y <= 32; ++y)
        for (int x = 28; x <= 32; ++x) dot->row(y)[x] = 0xFFFFFFFFu;
    dot->markDirty();
    auto blurred = RetouchPictures::blurredImageWithImage(dot);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->pixelWidth(), 60);
    EXPECT_DOUBLE_EQ(blurred->scale(), 1);
    EXPECT_GT(blurred->colorAt(42, 30).r, 0);  // the block's last column 10 pixels away
    EXPECT_EQ(blurred->colorAt(43, 30).r, 0);  // 11: outside the box
    EXPECT_EQ(blurred->colorAt(30, 43).r, 0);
    EXPECT_GT(blurred->colorAt(30, 18).r, 0);
}

TEST(RetouchPictures, SmoothingAtZeroIsAnUntouchedCopy) {
    const auto photo = gradientPhoto(120, 80);
    auto zero = RetouchPictures::smoothed(photo, 0);
    ASSERT_TRUE(zero);
    EXPECT_NE(zero.get(), photo.get());
    EXPECT_EQ(testsupport::comparePictures(*zero, *photo).max, 0);
    auto smooth = RetouchPictures::smoothed(photo, 0.8);
    ASSERT_TRUE(smooth);
    EXPECT_EQ(smooth->pixelWidth(), 120);
    EXPECT_GT(testsupport::comparePictures(*smooth, *photo).max, 0);
    EXPECT_DOUBLE_EQ(RetouchPictures::shorterSide(graphics::Image::create(1000, 800)), 800);
}

}  // namespace
}  // namespace velta
