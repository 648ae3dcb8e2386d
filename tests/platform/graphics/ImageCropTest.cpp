/*
 * Checks cutting a pixel rectangle out of a picture, with an optional quarter turn and elliptical
 * clip, along with how resizing and drawing treat sizes that are not finite. The turn tests use a
 * picture whose pixels record their own coordinates, so origin() on a result tells which source
 * pixel landed there, and a wrong turn or offset shows up as a wrong pair. Unusable input to a
 * crop or resize is expected to give a null picture.
 */
#include "platform/graphics/ImageCrop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/graphics/Context.h"
#include "platform/graphics/ImageOps.h"
#include "tests/platform/graphics/CoordinatePicture.h"

using namespace graphics;
using foundation::Rect;
using foundation::Size;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::nan("");

using testpictures::coordinatePicture;
using testpictures::origin;

// Alpha sits in the top eight bits of a stored pixel. A full 255 divides to exactly 1.0, so the
// unclipped corner can be compared for equality.
double pixelAlphaAt(const Image& img, int x, int y) { return (img.row(y)[x] >> 24) / 255.0; }

}  // namespace

// The rectangle is in pixels of the picture turned clockwise by the angle:
// each case checks the size, the scale and where the first and last pixels
// of the result came from in the 6 x 4 picture.
TEST(ImageCrop, CutsPixelsOfThePictureTurnedByTheAngle) {
    ImagePtr img = coordinatePicture(6, 4, 2);
    struct Case {
        const char* name;
        Rect rect;
        int angle, w, h;
        std::pair<int, int> first, last;
    };
    // After a clockwise quarter turn the picture is 4 x 6 and turned pixel (x, y) comes from (y, 3
    // - x). Rectangle {1, 2, 2, 1} therefore starts at (2, 2) and ends with turned pixel (2, 2),
    // which came from (2, 1). Whole turns drop out, so 450 acts as 90. An origin of 0.5 with size
    // 1 spans 0.5 to 1.5 and widens to pixels 0 and 1.
    for (const Case& c : std::vector<Case>{
             {"upright", {1, 1, 2, 2}, 0, 2, 2, {1, 1}, {2, 2}},
             {"quarter clockwise", {0, 0, 4, 6}, 90, 4, 6, {0, 3}, {5, 0}},
             {"quarter clockwise, part", {1, 2, 2, 1}, 90, 2, 1, {2, 2}, {2, 1}},
             {"half turn", {0, 0, 6, 4}, 180, 6, 4, {5, 3}, {0, 0}},
             {"quarter anticlockwise", {0, 0, 4, 6}, -90, 4, 6, {5, 0}, {0, 3}},
             {"three quarters is a quarter back", {0, 0, 1, 1}, 270, 1, 1, {5, 0}, {5, 0}},
             {"a full turn and a quarter", {0, 0, 1, 1}, 450, 1, 1, {0, 3}, {0, 3}},
             {"fractions round outwards", {0.5, 0.5, 1, 1}, 0, 2, 2, {0, 0}, {1, 1}},
             {"limited to the picture", {4, 2, 10, 10}, 0, 2, 2, {4, 2}, {5, 3}},
             {"negative origin limited", {-2, -2, 4, 4}, 0, 2, 2, {0, 0}, {1, 1}},
         }) {
        SCOPED_TRACE(c.name);
        ImagePtr out = ImageCrop::crop(img, c.rect, c.angle);
        // Ends the test on a null result, because the checks below dereference it.
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->pixelWidth(), c.w);
        EXPECT_EQ(out->pixelHeight(), c.h);
        EXPECT_EQ(out->scale(), 2);
        EXPECT_EQ(out->orientation(), Orientation::Up);
        EXPECT_EQ(origin(*out, 0, 0), c.first);
        EXPECT_EQ(origin(*out, c.w - 1, c.h - 1), c.last);
    }
    // The input is untouched.
    EXPECT_EQ(img->scale(), 2);
    EXPECT_EQ(origin(*img, 5, 3), std::make_pair(5, 3));
}

TEST(ImageCrop, ReadsThePictureAsDisplayed) {
    ImagePtr img = coordinatePicture(6, 4);
    img->setOrientation(Orientation::Right);  // shown 4 x 6, turned clockwise
    // Even at angle 0 the first pixel is stored (0, 3): the orientation is applied before the
    // rectangle and the angle.
    ImagePtr out = ImageCrop::crop(img, {0, 0, 4, 6}, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->pixelWidth(), 4);
    EXPECT_EQ(out->pixelHeight(), 6);
    EXPECT_EQ(origin(*out, 0, 0), std::make_pair(0, 3));
    // The angle turns the displayed 4 x 6, not the stored size, so the sides swap back to 6 x 4.
    EXPECT_EQ(ImageCrop::turnedPixelSize(*img, 90), (Size{6, 4}));
}

TEST(ImageCrop, RefusesUnusableInputWithNoPicture) {
    ImagePtr img = coordinatePicture(6, 4);
    struct Case { const char* name; ImagePtr image; Rect rect; int angle; };
    // Two cases hinge on the edges: x = 6 is the first column past the picture, while x = 4 would
    // fit upright but falls outside once the quarter turn leaves a width of 4.
    for (const Case& c : std::vector<Case>{
             {"no picture", nullptr, {0, 0, 2, 2}, 0},
             {"zero width", img, {1, 1, 0, 2}, 0},
             {"negative height", img, {1, 3, 2, -2}, 0},
             {"not a number", img, {notANumber, 0, 2, 2}, 0},
             {"infinite size", img, {0, 0, inf, 2}, 0},
             {"infinite origin", img, {-inf, 0, 2, 2}, 0},
             {"outside the picture", img, {6, 0, 2, 2}, 0},
             {"outside once turned", img, {4, 0, 2, 2}, 90},
             {"not a quarter turn", img, {0, 0, 2, 2}, 45},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageCrop::crop(c.image, c.rect, c.angle), nullptr);
        EXPECT_EQ(ImageCrop::crop(c.image, c.rect, c.angle, true), nullptr);
    }
}

TEST(ImageCrop, CircularClipKeepsTheInscribedEllipse) {
    ImagePtr img = Image::filled(40, 20, Color::rgba(1, 0, 0));
    struct Case { const char* name; Rect rect; int x, y; bool opaque; };
    // A pixel counts as inside by its centre. In the wide case (1, 10) gives (18.5/20)² +
    // (0.5/10)² = 0.86, inside the ellipse though far outside a circle of radius 10. Pixel (5, 2)
    // gives (14.5/20)² + (7.5/10)² = 1.09, outside the ellipse though a shape with half-circle
    // ends would keep it.
    for (const Case& c : std::vector<Case>{
             {"square: centre", {0, 0, 20, 20}, 10, 10, true},
             {"square: corner", {0, 0, 20, 20}, 0, 0, false},
             {"square: near the corner", {0, 0, 20, 20}, 1, 1, false},
             {"square: inside the top edge", {0, 0, 20, 20}, 10, 1, true},
             {"wide: centre", {0, 0, 40, 20}, 20, 10, true},
             {"wide: inside the left end", {0, 0, 40, 20}, 1, 10, true},
             {"wide: where a circle would end", {0, 0, 40, 20}, 5, 2, false},
         }) {
        SCOPED_TRACE(c.name);
        ImagePtr out = ImageCrop::crop(img, c.rect, 0, true);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->pixelWidth(), int(c.rect.size.width));
        if (c.opaque) EXPECT_GT(pixelAlphaAt(*out, c.x, c.y), 0.9);
        else EXPECT_LT(pixelAlphaAt(*out, c.x, c.y), 0.1);
    }
    // Without the clip the corner stays.
    EXPECT_EQ(pixelAlphaAt(*ImageCrop::crop(img, {0, 0, 20, 20}, 0, false), 0, 0), 1.0);
}

// Scaling a picture to a size that is not a positive finite number gives no
// picture in every mode instead of a picture of a made-up size.
TEST(ImageCrop, ResizeRefusesSizesThatAreNotPositiveAndFinite) {
    ImagePtr img = Image::filled(8, 4, Color::rgba(0, 0, 1));
    for (ResizeMode mode : {ResizeMode::Stretch, ResizeMode::Fit, ResizeMode::Fill}) {
        // NaN fails every ordered comparison, so a plain "not above zero" test written as size <=
        // 0 would let it through; positive infinity passes a sign test too.
        for (Size size : {Size{0, 10}, Size{-4, 10}, Size{notANumber, 10}, Size{inf, 10}, Size{10, inf}, Size{10, -inf}}) {
            SCOPED_TRACE(testing::Message() << int(mode) << " " << size.width << "x" << size.height);
            EXPECT_EQ(ImageOps::resize(*img, size, mode), nullptr);
        }
        // A usable size in the same mode shows that the refusals come from the size and not from
        // the mode.
        EXPECT_NE(ImageOps::resize(*img, {4, 2}, mode), nullptr);
    }
}

// A picture drawn into a rectangle that is not finite draws nothing and
// leaves the context working for what comes next.
TEST(ImageCrop, DrawingIntoANonFiniteRectangleLeavesTheContextWorking) {
    ImagePtr img = Image::filled(4, 4, Color::rgba(0, 0, 1));
    for (Rect bad : {Rect{0, 0, inf, 4}, Rect{0, 0, 4, notANumber}, Rect{notANumber, 0, 4, 4}}) {
        // A new context per rectangle keeps one bad draw from affecting the check of the next.
        auto ctx = Context::create({10, 10}, 1);
        ctx->drawImage(*img, bad);
        ctx->drawTemplateImage(*img, bad, Color::rgba(0, 1, 0));
        EXPECT_EQ(ctx->image()->colorAt(1, 1).a, 0);
        ctx->setFillColor(Color::rgba(1, 0, 0));
        ctx->fillRect({0, 0, 10, 10});
        // Covers pixels 5 to 9 only, so (1, 1) still shows the red fill and (7, 7) the picture.
        ctx->drawImage(*img, {5, 5, 5, 5});
        Color red = ctx->image()->colorAt(1, 1), blue = ctx->image()->colorAt(7, 7);
        EXPECT_EQ(red.r, 1);
        EXPECT_EQ(blue.b, 1);
        EXPECT_EQ(blue.r, 0);
    }
}
