/*
 * Checks the picture operations that return a new image: crop, resize, quarter turns, flips,
 * dilation, erosion, alpha, drawing over and blur. Inputs are either coordinate pictures, where
 * origin() reveals the source of a pixel, or small patterns written straight into the rows, whose
 * results can be worked out by hand. Wherever a test writes through row(), it calls markDirty()
 * before handing the picture to an operation.
 */
#include "platform/graphics/ImageOps.h"

#include <gtest/gtest.h>

#include "tests/platform/graphics/CoordinatePicture.h"

using namespace graphics;
using foundation::Rect;
using foundation::Size;

namespace {

using testpictures::coordinatePicture;
using testpictures::origin;

// Counts pixels with any alpha at all, so a faint pixel weighs as much as an opaque one. The
// comparison yields 0 or 1, which is added to the total.
int coveredPixels(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x) n += (img.row(y)[x] >> 24) != 0;
    return n;
}

}  // namespace

TEST(ImageOps, CropRoundsOutwardsInPixels) {
    ImagePtr img = coordinatePicture(10, 10, 2);  // 5 x 5 points
    struct Case { const char* name; Rect rect; int w, h, ox, oy; };
    // The rectangle is in points and the scale is 2, so it doubles before rounding: 0.3 to 1.3
    // points is 0.6 to 2.6 pixels, which widens to 0 to 3, three pixels. The negative origin spans
    // -2 to 1 and is cut to the single pixel 0.
    for (const Case& c : std::vector<Case>{
             {"whole pixels", {1, 1, 2, 1}, 4, 2, 2, 2},
             {"fractions widen", {0.3, 0.3, 1.0, 1.0}, 3, 3, 0, 0},
             {"clamped to the picture", {4, 4, 5, 5}, 2, 2, 8, 8},
             {"negative origin", {-1, -1, 1.5, 1.5}, 1, 1, 0, 0},
         }) {
        ImagePtr out = ImageOps::crop(*img, c.rect);
        ASSERT_NE(out, nullptr) << c.name;
        EXPECT_EQ(out->pixelWidth(), c.w) << c.name;
        EXPECT_EQ(out->pixelHeight(), c.h) << c.name;
        EXPECT_EQ(out->scale(), 2) << c.name;
        EXPECT_EQ(origin(*out, 0, 0), std::make_pair(c.ox, c.oy)) << c.name;
    }
    // Point 6 is pixel 12, beyond the 10 pixels of the picture, so nothing is left to cut.
    EXPECT_EQ(ImageOps::crop(*img, {6, 6, 2, 2}), nullptr);
    EXPECT_EQ(ImageOps::crop(*img, {1, 1, 0, 3}), nullptr);
}

TEST(ImageOps, ResizeFitFillAndQuality) {
    // 40 x 20: left half red, right half blue.
    ImagePtr img = Image::filled(40, 20, Color::rgba(1, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) img->row(y)[x] = Color::rgba(0, 0, 1).premultipliedPixel();
    img->markDirty();
    struct Case { const char* name; ResizeMode mode; int w, h; int redX, blueX; };
    // Fit takes the smaller ratio, 10/40, giving 10 x 5. Fill takes the larger, 10/20, giving 20 x
    // 10, of which the middle 10 columns remain. The colours meet at column 5 in all three modes,
    // and the sampled columns keep clear of it because bilinear filtering may mix the two there.
    for (const Case& c : std::vector<Case>{
             {"stretch", ResizeMode::Stretch, 10, 10, 2, 7},
             {"fit", ResizeMode::Fit, 10, 5, 2, 7},
             {"fill", ResizeMode::Fill, 10, 10, 3, 6},
         }) {
        ImagePtr out = ImageOps::resize(*img, {10, 10}, c.mode, ResizeQuality::Bilinear);
        ASSERT_NE(out, nullptr) << c.name;
        EXPECT_EQ(out->pixelWidth(), c.w) << c.name;
        EXPECT_EQ(out->pixelHeight(), c.h) << c.name;
        EXPECT_NEAR(out->colorAt(c.redX, c.h / 2).r, 1, 0.02) << c.name;
        EXPECT_NEAR(out->colorAt(c.blueX, c.h / 2).b, 1, 0.02) << c.name;
        EXPECT_EQ(out->colorAt(0, 0).a, 1) << c.name;  // fill leaves no empty border
    }
    // Fill crops: only a quarter of each half shows, so red ends at 5.
    ImagePtr fill = ImageOps::resize(*img, {10, 10}, ResizeMode::Fill, ResizeQuality::Fast);
    EXPECT_NEAR(fill->colorAt(4, 5).r, 1, 0.02);
    EXPECT_NEAR(fill->colorAt(5, 5).b, 1, 0.02);

    // Quality: a one-pixel checkerboard shrunk four times averages out only
    // with the high-quality filter.
    ImagePtr checker = Image::create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) checker->row(y)[x] = ((x + y) % 2) ? 0xffffffffu : 0xff000000u;
    checker->markDirty();
    // Every 4 x 4 block of the checkerboard holds eight white and eight black pixels, so a filter
    // that covers the whole block lands near 0.5.
    Color high = ImageOps::resize(*checker, {16, 16}, ResizeMode::Stretch, ResizeQuality::High)->colorAt(8, 8);
    Color fast = ImageOps::resize(*checker, {16, 16}, ResizeMode::Stretch, ResizeQuality::Fast)->colorAt(8, 8);
    EXPECT_NEAR(high.r, 0.5, 0.1);
    // Fast takes over a single source pixel. Which one depends on the sampling position, so either
    // pure black or pure white is accepted.
    EXPECT_TRUE(fast.r == 0 || fast.r == 1);
    EXPECT_EQ(ImageOps::resize(*checker, {0, 16}, ResizeMode::Fit), nullptr);
}

TEST(ImageOps, QuarterTurnsAndFlips) {
    ImagePtr img = coordinatePicture(3, 2);  // stored (x, y) in each pixel
    using P = std::pair<int, int>;
    struct Case { const char* name; ImagePtr out; int w, h; P topLeft, topRight, bottomLeft; };
    // The top-left corner alone cannot tell a turn from a flip: clockwise and vertical both bring
    // (0, 1) there. The top-right corner separates them, (0, 0) against (2, 1).
    for (const Case& c : std::vector<Case>{
             {"none", ImageOps::rotateQuarterTurns(*img, 0), 3, 2, {0, 0}, {2, 0}, {0, 1}},
             {"clockwise", ImageOps::rotateQuarterTurns(*img, 1), 2, 3, {0, 1}, {0, 0}, {2, 1}},
             {"half", ImageOps::rotateQuarterTurns(*img, 2), 3, 2, {2, 1}, {0, 1}, {2, 0}},
             {"anticlockwise", ImageOps::rotateQuarterTurns(*img, -1), 2, 3, {2, 0}, {2, 1}, {0, 0}},
             {"five is one", ImageOps::rotateQuarterTurns(*img, 5), 2, 3, {0, 1}, {0, 0}, {2, 1}},
             {"horizontal", ImageOps::flipHorizontal(*img), 3, 2, {2, 0}, {0, 0}, {2, 1}},
             {"vertical", ImageOps::flipVertical(*img), 3, 2, {0, 1}, {2, 1}, {0, 0}},
         }) {
        ASSERT_NE(c.out, nullptr) << c.name;
        ASSERT_EQ(c.out->pixelWidth(), c.w) << c.name;
        ASSERT_EQ(c.out->pixelHeight(), c.h) << c.name;
        EXPECT_EQ(origin(*c.out, 0, 0), c.topLeft) << c.name;
        EXPECT_EQ(origin(*c.out, c.w - 1, 0), c.topRight) << c.name;
        EXPECT_EQ(origin(*c.out, 0, c.h - 1), c.bottomLeft) << c.name;
    }
    EXPECT_EQ(img->row(0)[1] & 0xffffff, 0x010000u);  // the input is untouched
}

TEST(ImageOps, DilationAndErosionFollowTheElement) {
    ImagePtr dot = Image::create(11, 11);
    dot->row(5)[5] = Color::rgba(0, 1, 0).premultipliedPixel();
    dot->markDirty();
    struct Case { StructuringElement element; const char* name; int covered; bool corner22; };
    // Radius 3 gives counts that follow from the shapes: 7 x 7 = 49 for the square, 4 x 3 + 1 = 13
    // for the cross, 25 offsets with |x| + |y| <= 3 and 29 with x² + y² <= 9. Pixel (7, 7) is
    // offset (2, 2): its sum 4 is outside the diamond, its squared length 8 inside the disc.
    for (const Case& c : std::vector<Case>{
             {StructuringElement::Square, "square", 49, true},
             {StructuringElement::Cross, "cross", 13, false},
             {StructuringElement::Diamond, "diamond", 25, false},
             {StructuringElement::Disc, "disc", 29, true},
         }) {
        ImagePtr out = ImageOps::dilate(*dot, 3, c.element);
        ASSERT_NE(out, nullptr) << c.name;
        EXPECT_EQ(coveredPixels(*out), c.covered) << c.name;
        EXPECT_EQ(out->colorAt(7, 7).a > 0, c.corner22) << c.name;
        EXPECT_EQ(out->colorAt(5, 8), Color::rgba(0, 1, 0)) << c.name;  // gained alpha takes the colour
    }

    ImagePtr block = Image::create(11, 11);
    for (int y = 2; y <= 8; ++y)
        for (int x = 2; x <= 8; ++x) block->row(y)[x] = Color::rgba(1, 0, 0, 0.8).premultipliedPixel();
    block->markDirty();
    // All four elements reach two pixels along both axes, and the block is a 7 x 7 square, so they
    // agree: only the 3 x 3 pixels from 4 to 6 keep their whole neighbourhood covered.
    for (auto [element, left] : {std::pair{StructuringElement::Disc, 9}, {StructuringElement::Square, 9},
                                 {StructuringElement::Cross, 9}, {StructuringElement::Diamond, 9}}) {
        ImagePtr out = ImageOps::erode(*block, 2, element);
        EXPECT_EQ(coveredPixels(*out), left);
        EXPECT_NEAR(out->colorAt(5, 5).a, 0.8, 0.01);
        EXPECT_EQ(out->colorAt(3, 5).a, 0);
    }
    // Radius 0 is a valid no-op that keeps the single dot, whereas a negative radius is refused.
    EXPECT_EQ(coveredPixels(*ImageOps::dilate(*dot, 0, StructuringElement::Disc)), 1);
    EXPECT_EQ(ImageOps::dilate(*dot, -1, StructuringElement::Disc), nullptr);
}

TEST(ImageOps, AlphaColourAtAndDrawingOver) {
    ImagePtr img = Image::filled(4, 2, Color::rgba(1, 0.5, 0, 1));
    ImagePtr half = ImageOps::withAlpha(*img, 0.5);
    Color c = half->colorAt(1, 1);
    EXPECT_NEAR(c.a, 0.5, 0.01);
    // Green stays at 0.5 because colorAt() gives the colour without its alpha multiplied in; only
    // the alpha halves.
    EXPECT_NEAR(c.g, 0.5, 0.02);
    EXPECT_EQ(img->colorAt(1, 1).a, 1);

    // colorAt reads the oriented picture.
    ImagePtr coords = coordinatePicture(3, 2);
    coords->setOrientation(Orientation::Right);
    EXPECT_EQ(ImageOps::colorAt(*coords, 1, 0), coords->colorAt(0, 0));
    EXPECT_EQ(ImageOps::colorAt(*coords, 0, 2), coords->colorAt(2, 1));
    // Turned, the 3 x 2 picture is shown as 2 x 3, so x = 2 is outside and reads as clear,
    // although a stored pixel (2, 0) exists.
    EXPECT_EQ(ImageOps::colorAt(*coords, 2, 0), Color::clear());

    ImagePtr white = Image::filled(10, 10, Color::whiteColor());
    ImagePtr red = Image::filled(2, 2, Color::rgba(1, 0, 0));
    // Multiplying by white leaves the red unchanged, and the 2 x 2 picture is stretched over
    // columns 5 to 9 only, so column 2 must stay white.
    ImagePtr out = ImageOps::draw(*white, *red, {5, 0, 5, 10}, BlendMode::Multiply, 1);
    EXPECT_EQ(out->colorAt(7, 5), Color::rgba(1, 0, 0));
    EXPECT_EQ(out->colorAt(2, 5), Color::whiteColor());
}

TEST(ImageOps, BlurSpreadsAnEdgeSmoothly) {
    ImagePtr img = Image::filled(60, 8, Color::black());
    for (int y = 0; y < 8; ++y)
        for (int x = 30; x < 60; ++x) img->row(y)[x] = 0xffffffffu;
    img->markDirty();
    ImagePtr out = ImageOps::blur(*img, 4);
    // Column 30 is the first white one and its centre lies half a pixel past the edge, so the
    // expected value is a little above one half.
    EXPECT_NEAR(out->colorAt(30, 4).r, 0.55, 0.07);  // edge about half way
    EXPECT_NEAR(out->colorAt(2, 4).r, 0, 0.01);      // far side untouched
    EXPECT_EQ(out->colorAt(2, 4).a, 1);              // edges extend: no dark border
    // Brightness may never fall from left to right, which would expose ringing or a misplaced step
    // that the single samples miss.
    for (int x = 21; x < 40; ++x) EXPECT_LE(out->colorAt(x - 1, 4).r, out->colorAt(x, 4).r);
}
