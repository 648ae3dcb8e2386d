/*
 * Checks picture flips, turns, opacity, mask growing and shrinking, and pictures made from grey
 * bytes or paths, pixel by pixel. Small pictures are written straight into pixel rows, passed
 * through PictureOperations and read back as words, grey levels or text patterns. MaskMorphology,
 * which works on plain byte masks, is compared with OpenCV over many sizes and shapes. Pixels are
 * 32-bit words with alpha in the top byte, then red, green and blue.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kit/MaskMorphology.h"
#include "kit/PictureOperations.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/ImageCodec.h"

namespace {

using graphics::Color;
using graphics::Image;
using graphics::ImagePtr;
using velta::MaskMorphology;
using velta::PictureOperations;

// A 3 x 2 picture whose pixels are all different: pixel (x, y) is the word
// 0xff000000 | (10 (y 3 + x) + 10) << 16.
ImagePtr numbered(double scale = 1) {
    // The values run from 10 to 60 in the red byte, so pixel (1, 1) is 10 * 4 + 10 = 50, or
    // 0xff320000. Any misplaced pixel therefore shows up as a wrong word.
    auto img = Image::create(3, 2, scale);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) img->row(y)[x] = 0xff000000u | uint32_t(10 * (y * 3 + x) + 10) << 16;
    // The pixels were written directly into memory, so the picture has to be told before it is
    // drawn from.
    img->markDirty();
    return img;
}

uint32_t word(const Image& img, int x, int y) {
    // Cairo may hold back drawing; flushing completes it before the memory is read directly.
    cairo_surface_flush(img.surface());
    return img.row(y)[x];
}

// A mask picture: alpha `levels` (row by row), black.
ImagePtr maskPicture(int w, int h, const std::vector<uint8_t>& levels, double scale = 1) {
    // Needs at least w * h levels. With the colour at zero the word is valid for every alpha:
    // level 200 becomes 0xc8000000.
    auto img = Image::create(w, h, scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->row(y)[x] = uint32_t(levels[static_cast<size_t>(y) * w + x]) << 24;
    img->markDirty();
    return img;
}

// The grey levels of a mask result, checking it is opaque grey.
std::vector<uint8_t> greyLevels(const Image& img) {
    // Levels come out in reading order, the order maskPicture takes them in, so a result can be
    // compared directly with its input.
    std::vector<uint8_t> out;
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x) {
            const uint32_t px = word(img, x, y);
            EXPECT_EQ(px >> 24, 0xffu) << "opaque at " << x << "," << y;
            EXPECT_EQ(px & 0xff, (px >> 8) & 0xff) << "grey at " << x << "," << y;
            EXPECT_EQ(px & 0xff, (px >> 16) & 0xff) << "grey at " << x << "," << y;
            out.push_back(static_cast<uint8_t>(px & 0xff));
        }
    return out;
}

// Element pictures as text: '#' a cell of the element, '.' not.
std::string pattern(const std::vector<uint8_t>& cells, int side) {
    // Each row ends in a newline, the last one too, so the expected shapes must end in one as
    // well.
    std::string s;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) s += cells[static_cast<size_t>(i) * side + j] ? '#' : '.';
        s += '\n';
    }
    return s;
}

TEST(PictureOperationsTest, FlipsAndTheQuarterTurnWorkOnTheStoredPixelsAtScaleOne) {
    // Scale 2 and a turned orientation are set on purpose: results at scale 1 and Up, with pixels
    // matched by stored position, show that neither was applied.
    auto src = numbered(2);
    src->setOrientation(graphics::Orientation::Right);  // carried, not applied
    struct Case {
        const char* name;
        ImagePtr out;
        int width, height;
        int sx[6], sy[6];  // the source pixel for output pixels in reading order
    };
    // In the mirror row, output pixel 0 comes from source (2, 0), whose red is 30, and the rows
    // keep their order. Upside down keeps the columns and swaps the rows.
    const Case cases[] = {
        {"mirror", PictureOperations::horizontallyFlippedImage(*src), 3, 2, {2, 1, 0, 2, 1, 0}, {0, 0, 0, 1, 1, 1}},
        {"upside down", PictureOperations::verticallyFlippedImage(*src), 3, 2, {0, 1, 2, 0, 1, 2}, {1, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.out);
        EXPECT_EQ(c.out->pixelWidth(), c.width);
        EXPECT_EQ(c.out->pixelHeight(), c.height);
        EXPECT_EQ(c.out->scale(), 1);
        EXPECT_EQ(c.out->orientation(), graphics::Orientation::Up);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(word(*c.out, k % c.width, k / c.width), word(*src, c.sx[k], c.sy[k])) << "pixel " << k;
    }
    // A quarter turn clockwise at scale 1, whatever the argument: the first
    // output row is the source's first column read upwards.
    for (double degrees : {90.0, 180.0, -45.0}) {
        SCOPED_TRACE(degrees);
        auto turned = PictureOperations::imageRotatedByDegrees(*numbered(1), degrees);
        ASSERT_TRUE(turned);
        ASSERT_EQ(turned->pixelWidth(), 2);
        ASSERT_EQ(turned->pixelHeight(), 3);
        // Output pixel (0, 0) comes from source (0, 1), with red 40, and (1, 0) from source (0,
        // 0), with red 10.
        const int sx[6] = {0, 0, 1, 1, 2, 2}, sy[6] = {1, 0, 1, 0, 1, 0};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(word(*turned, k % 2, k / 2), word(*numbered(1), sx[k], sy[k]));
    }
    EXPECT_FALSE(PictureOperations::horizontallyFlippedImage(*Image::empty()));
}

TEST(PictureOperationsTest, SizesOfAPictureAtScaleTwo) {
    auto picture = Image::filled(200, 100, Color::rgba(0.2, 0.4, 0.6), 2);  // 100 x 50 points
    auto mirror = PictureOperations::horizontallyFlippedImage(*picture);
    auto flipped = PictureOperations::verticallyFlippedImage(*picture);
    auto turned = PictureOperations::imageRotatedByDegrees(*picture, 90);
    // The flips keep all 200 x 100 pixels, which at scale 1 also count as points. The turn instead
    // gives the 100 x 50 point size with its sides swapped, so it has half the pixels each way.
    for (const auto& [out, w, h] : {std::tuple{mirror, 200.0, 100.0}, std::tuple{flipped, 200.0, 100.0},
                                    std::tuple{turned, 50.0, 100.0}}) {
        ASSERT_TRUE(out);
        EXPECT_EQ(out->scale(), 1);
        EXPECT_EQ(out->size().width, w);
        EXPECT_EQ(out->size().height, h);
    }
    // Both positions are the centre of their picture.
    EXPECT_EQ(turned->colorAt(25, 50).b, picture->colorAt(100, 50).b) << "the colour survives the smaller copy";
}

TEST(PictureOperationsTest, ApplyingAnAlphaScalesOpacityAtTheScreensScale) {
    // The device facts are global, so the test changes a copy of the current ones and puts that in
    // place only around the two calls.
    auto facts = foundation::Device::current();
    facts.scale = 2;
    foundation::Device::set(facts);
    // 4 x 2 pixels at scale 2 are 2 x 1 points, which again make 4 x 2 pixels on a scale 2 screen.
    // The second picture is 4 x 2 points and grows to 8 x 4 pixels.
    auto half = PictureOperations::imageByApplyingAlpha(*Image::filled(4, 2, Color::rgba(1, 0.5, 0, 0.8), 2), 0.5);
    auto upscaled = PictureOperations::imageByApplyingAlpha(*Image::filled(4, 2, Color::rgba(1, 0.5, 0, 1), 1), 0.5);
    // Reset comes before the assertions, because a failed ASSERT leaves the test at once and would
    // carry scale 2 into later tests.
    foundation::Device::reset();
    ASSERT_TRUE(half);
    EXPECT_EQ(half->scale(), 2);
    EXPECT_EQ(half->pixelWidth(), 4);
    // 0.8 * 0.5 = 0.4, give or take one 8-bit step. The colour gets two steps, since rounding
    // weighs more at low alpha.
    EXPECT_NEAR(half->colorAt(1, 1).a, 0.4, 1.0 / 255);
    EXPECT_NEAR(half->colorAt(1, 1).g, 0.5, 2.0 / 255) << "the colour itself stays";
    ASSERT_TRUE(upscaled) << "4 x 2 points at scale 2";
    EXPECT_EQ(upscaled->scale(), 2);
    EXPECT_EQ(upscaled->pixelWidth(), 8);
    EXPECT_EQ(upscaled->pixelHeight(), 4);
    EXPECT_NEAR(upscaled->colorAt(3, 2).a, 0.5, 1.0 / 255);
}

TEST(PictureOperationsTest, StructuringElementsHaveTheirShapes) {
    struct Case {
        int type;
        const char* shape;  // radius 3
    };
    const char* square = "#######\n#######\n#######\n#######\n#######\n#######\n#######\n";
    // Radius 3 gives a side of 2 * 3 + 1 = 7. Type 2 holds the cells with |dx| + |dy| <= 3, type 3
    // those with dx * dx + dy * dy <= 9: the cell (2, 2) is in type 3, as 8 <= 9, but not in type
    // 2, as 4 > 3.
    const Case cases[] = {
        {0, square},
        {1, "...#...\n...#...\n...#...\n#######\n...#...\n...#...\n...#...\n"},
        {2, "...#...\n..###..\n.#####.\n#######\n.#####.\n..###..\n...#...\n"},
        {3, "...#...\n.#####.\n.#####.\n#######\n.#####.\n.#####.\n...#...\n"},
        {4, square},  // numbers it does not know give the square
        {-1, square},
    };
    for (const auto& c : cases) {
        auto cells = PictureOperations::newStructuringElementWithType(c.type, 3);
        ASSERT_EQ(cells.size(), 49u);
        for (uint8_t cell : cells) EXPECT_TRUE(cell == 0 || cell == 255);
        EXPECT_EQ(pattern(cells, 7), c.shape) << "type " << c.type;
    }
    // Radius 0 is still a valid element of one cell, while a negative radius gives no cells.
    EXPECT_EQ(PictureOperations::newStructuringElementWithType(2, 0), std::vector<uint8_t>{255});
    EXPECT_TRUE(PictureOperations::newStructuringElementWithType(2, -1).empty());
}

TEST(PictureOperationsTest, TheRadiusIsTheFloorOfScaleTimesSize) {
    struct Case {
        double scale, size;
        int radius;
    };
    // 2 * 1.7 = 3.4 gives 3 and 3 * 0.3 = 0.9 gives 0. Negative products and NaN also give 0, so
    // the radius never goes below zero here.
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {2, 1.5, 3}, {2, 1.7, 3}, {3, 0.3, 0},
                          {2, -1, 0}, {1, -0.5, 0}, {2, std::nan(""), 0}, {2, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PictureOperations::structuringElementRadius(c.scale, c.size), c.radius) << c.scale << " x " << c.size;
}

TEST(PictureOperationsTest, GrowingAPointDrawsTheElementAndShrinkingAHoleCarvesIt) {
    // 9 x 9 pixels at scale 2; size 1.5 points is a radius of 3 pixels.
    for (int type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        const auto element = pattern(PictureOperations::newStructuringElementWithType(type, 3), 7);
        std::vector<uint8_t> point(81, 0), hole(81, 255);
        // Index 40 is 4 * 9 + 4, the centre of the 9 x 9 mask.
        point[40] = 255;
        hole[40] = 0;
        auto grown = PictureOperations::maskImageDilatedWithStructuringElement(*maskPicture(9, 9, point, 2), type, 1.5, 1);
        auto shrunk = PictureOperations::maskImageErodedWithStructuringElement(*maskPicture(9, 9, hole, 2), type, 1.5, 1);
        ASSERT_TRUE(grown);
        ASSERT_TRUE(shrunk);
        EXPECT_EQ(grown->scale(), 2);
        EXPECT_EQ(grown->size().width, 4.5);
        auto g = greyLevels(*grown), s = greyLevels(*shrunk);
        std::vector<uint8_t> inner(49), holeCells(49);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                // Radius 3 around column and row 4 reaches 1 to 7, which leaves a border one pixel
                // wide that must stay untouched.
                const bool inside = x >= 1 && x < 8 && y >= 1 && y < 8;
                const uint8_t gv = g[y * 9 + x], sv = s[y * 9 + x];
                if (!inside) {
                    EXPECT_EQ(gv, 0) << x << "," << y;
                    EXPECT_EQ(sv, 255) << x << "," << y;
                    continue;
                }
                inner[(y - 1) * 7 + (x - 1)] = gv;
                // Inverted, the carved cells read 255 and can be compared with the same pattern.
                // This holds because all four shapes are symmetric about their centre.
                holeCells[(y - 1) * 7 + (x - 1)] = static_cast<uint8_t>(255 - sv);
            }
        EXPECT_EQ(pattern(inner, 7), element);
        EXPECT_EQ(pattern(holeCells, 7), element);
    }
}

TEST(PictureOperationsTest, PassesRepeatAndZeroPassesGiveTheAlphaItself) {
    std::vector<uint8_t> point(81, 0);
    point[40] = 200;
    auto picture = maskPicture(9, 9, point);
    // A cross of radius 1 twice reaches the diamond of radius 2.
    auto twice = PictureOperations::maskImageDilatedWithStructuringElement(*picture, 1, 1, 2);
    ASSERT_TRUE(twice);
    auto levels = greyLevels(*twice);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(levels[y * 9 + x], std::abs(x - 4) + std::abs(y - 4) <= 2 ? 200 : 0) << x << "," << y;
    // No passes, or a negative number of them, still returns an opaque grey picture of the alpha,
    // not null.
    for (int iterations : {0, -3}) {
        auto same = PictureOperations::maskImageDilatedWithStructuringElement(*picture, 2, 1, iterations);
        ASSERT_TRUE(same);
        EXPECT_EQ(greyLevels(*same), point) << iterations;
    }
    // A negative size is a radius of 0: the element is the pixel itself.
    auto unchanged = PictureOperations::maskImageDilatedWithStructuringElement(*picture, 0, -2, 5);
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(greyLevels(*unchanged), point);
    // A size far beyond the picture reaches across it without a buffer for
    // an element that large.
    for (int type : {0, 1, 2, 3}) {
        auto everywhere = PictureOperations::maskImageDilatedWithStructuringElement(*picture, type, 1e12, 1);
        ASSERT_TRUE(everywhere);
        auto levels = greyLevels(*everywhere);
        // The cross reaches only along the centre's own row and column, so the corner stays 0
        // however large it is. The other shapes cover the whole mask.
        EXPECT_EQ(levels[0], type == 1 ? 0 : 200) << "a corner, type " << type;
        EXPECT_EQ(levels[4], 200) << "the top of the middle column, type " << type;
    }
    // An opaque picture stays opaque when shrunk: outside is not counted.
    auto solid = PictureOperations::maskImageErodedWithStructuringElement(*maskPicture(5, 4, std::vector<uint8_t>(20, 255)), 0, 2, 3);
    ASSERT_TRUE(solid);
    EXPECT_EQ(greyLevels(*solid), std::vector<uint8_t>(20, 255));
}

TEST(PictureOperationsTest, TypesItDoesNotKnowActAsTheSquare) {
    std::vector<uint8_t> point(49, 0);
    // Index 24 is the centre of 7 x 7, and radius 2 covers rows and columns 1 to 5.
    point[24] = 255;
    auto picture = maskPicture(7, 7, point);
    auto square = PictureOperations::maskImageDilatedWithStructuringElement(*picture, 0, 2, 1);
    auto unknown = PictureOperations::maskImageDilatedWithStructuringElement(*picture, 9, 2, 1);
    ASSERT_TRUE(square && unknown);
    EXPECT_EQ(greyLevels(*unknown), greyLevels(*square));
    EXPECT_EQ(greyLevels(*square)[0], 0);
    // Index 8 is pixel (1, 1), the corner of the square. The other shapes would not reach it, so
    // this tells the square from them; index 0 lies just outside.
    EXPECT_EQ(greyLevels(*square)[8], 255);
}

TEST(PictureOperationsTest, MorphologyMatchesOpenCVWithTheSameElement) {
    // The fixed seed gives the same masks on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Masks one and two pixels wide (the row ends only), a small mask, and
    // one large enough to be split into bands across threads.
    for (auto [w, h] : {std::pair{1, 5}, std::pair{2, 3}, std::pair{37, 23}, std::pair{420, 310}}) {
        std::vector<uint8_t> mask(static_cast<size_t>(w) * h);
        // About three quarters of the pixels are 0, so growing has room to spread and shrinking
        // still meets isolated levels.
        for (auto& v : mask) v = static_cast<uint8_t>(random() % 4 == 0 ? random() % 256 : 0);
        // This Mat only points at the mask's memory, as the kernel below does at the element's, so
        // both vectors must outlive them and keep their size.
        cv::Mat source(h, w, CV_8UC1, mask.data());
        for (int type : {0, 1, 2, 3})
            for (int radius : {1, 2, 4})
                for (int iterations : {1, 3})
                    for (bool dilate : {true, false}) {
                        SCOPED_TRACE(::testing::Message() << w << " x " << h << " type " << type << " radius " << radius
                                                          << " passes " << iterations << (dilate ? " growing" : " shrinking"));
                        auto element = MaskMorphology::structuringElement(type, radius);
                        cv::Mat kernel(2 * radius + 1, 2 * radius + 1, CV_8UC1, element.data());
                        cv::Mat expected;
                        // The anchor {-1, -1} means the element's centre. With OpenCV's default
                        // border, pixels outside the mask affect neither growing nor shrinking,
                        // which is the rule morph is held to.
                        if (dilate) cv::dilate(source, expected, kernel, {-1, -1}, iterations);
                        else cv::erode(source, expected, kernel, {-1, -1}, iterations);
                        auto ours = MaskMorphology::morph(mask, w, h, element, radius, iterations, dilate);
                        ASSERT_EQ(ours.size(), mask.size());
                        // OpenCV allocated this result itself, so its rows lie without gaps and
                        // can be read as one run of w * h bytes.
                        EXPECT_EQ(ours, std::vector<uint8_t>(expected.data, expected.data + mask.size()));
                        EXPECT_EQ(MaskMorphology::morph(mask, w, h, type, radius, iterations, dilate), ours)
                            << "the element made from its type number";
                    }
    }
}

TEST(PictureOperationsTest, MorphologyRunsTheWidestRowLoopsTheProcessorHas) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The processor is asked at run time, so one build expects different names on different
    // machines.
    EXPECT_STREQ(MaskMorphology::rowKernelSet(), __builtin_cpu_supports("avx2") ? "avx2" : "baseline");
#else
    EXPECT_STREQ(MaskMorphology::rowKernelSet(), "baseline");
#endif
}

TEST(PictureOperationsTest, TheMaskIsTheAlphaOfEveryPixelWhateverTheFileWas) {
    // Straight colours with four alphas, through PNG and back.
    auto picture = Image::create(4, 1);
    const uint32_t alphas[4] = {0, 64, 128, 255};
    // Green is half of alpha and so never above it, as premultiplied pixels require. Alpha 128
    // gives 0x80004000.
    for (int x = 0; x < 4; ++x) picture->row(0)[x] = alphas[x] << 24 | (alphas[x] / 2) << 8;
    picture->markDirty();
    auto png = graphics::ImageCodec::encodePNG(*picture);
    ASSERT_TRUE(png) << png.error;
    auto decoded = graphics::ImageCodec::decode(png.bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(PictureOperations::copyAlphaMaskPixels(*decoded.image), (std::vector<uint8_t>{0, 64, 128, 255}));
    auto jpeg = graphics::ImageCodec::encodeJPEG(*Image::filled(3, 2, Color::rgba(0.3, 0.3, 0.3)), 0.9);
    ASSERT_TRUE(jpeg) << jpeg.error;
    auto opaque = graphics::ImageCodec::decode(jpeg.bytes);
    ASSERT_TRUE(opaque) << opaque.error;
    // JPEG has no alpha channel, so each of the 3 x 2 pixels must read as opaque.
    EXPECT_EQ(PictureOperations::copyAlphaMaskPixels(*opaque.image), std::vector<uint8_t>(6, 255));
}

TEST(PictureOperationsTest, GreyPicturesAndPathPictures) {
    // One point square at scale 2 is 2 x 2 pixels and needs four bytes, which is why three are
    // refused below.
    auto grey = PictureOperations::imageWithGrayscaleData({0, 128, 255, 7}, {1, 1}, 2);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->scale(), 2);
    EXPECT_EQ(greyLevels(*grey), (std::vector<uint8_t>{0, 128, 255, 7}));
    EXPECT_FALSE(PictureOperations::imageWithGrayscaleData({1, 2, 3}, {1, 1}, 2)) << "too few bytes";

    // The picture is as large as the path's bounds, and the path is drawn
    // at its own place: one off the origin is shifted out of the picture by
    // that origin, not moved into it.
    graphics::Path box;
    // The bounds make a 6 x 4 picture, but the box begins at (2, 1), so only columns 2 to 5 and
    // rows 1 to 3 are filled and the rest of the box falls outside.
    box.addRect({2, 1, 6, 4});
    auto filled = PictureOperations::imageWithBezierPath(box, true, false, 1);
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->pixelWidth(), 6);
    EXPECT_EQ(filled->pixelHeight(), 4);
    for (auto [x, y] : {std::pair{2, 1}, std::pair{5, 3}, std::pair{3, 2}}) EXPECT_EQ(word(*filled, x, y), 0xff000000u);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{4, 0}}) EXPECT_EQ(word(*filled, x, y), 0u);
    graphics::Path far;
    // This box begins at (10, 20), beyond a 6 x 4 picture, so nothing of it is visible.
    far.addRect({10, 20, 6, 4});
    auto shiftedOut = PictureOperations::imageWithBezierPath(far, true, false, 1);
    ASSERT_TRUE(shiftedOut);
    EXPECT_EQ(word(*shiftedOut, 0, 0), 0u);
    EXPECT_EQ(word(*shiftedOut, 5, 3), 0u);
    auto stroked = PictureOperations::imageWithBezierPath(box, false, true, 1);
    ASSERT_TRUE(stroked);
    EXPECT_EQ(word(*stroked, 4, 2), 0u) << "a stroke leaves the middle clear";
    // The edge at x = 2 runs between two pixel columns and may cover this one only partly, so the
    // test asks for some ink and not for full black.
    EXPECT_NE(word(*stroked, 2, 2), 0u) << "the left edge";
    // An empty path has no bounds to size a picture by, and the result is null.
    EXPECT_FALSE(PictureOperations::imageWithBezierPath(graphics::Path(), true, true, 1));
}

}  // namespace
