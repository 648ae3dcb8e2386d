/*
 * Checks filters that read a pixel's neighbourhood: blurs, dilation, bilateral, edge, emboss and
 * dot filters. Where a filter may split its work into bands or take a faster route, its result is
 * compared with a plain whole-picture reference written here, or with the same filter forced down
 * its other route. The remaining tests use synthetic steps and ramps and check properties, such as
 * falling variance in a grainy area or a step that stays sharp. Pictures are compared as
 * premultiplied 8-bit channels, mostly within one level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/BilateralFilter.h"
#include "platform/imaging/CannyEdgeFilter.h"
#include "platform/imaging/EmbossFilter.h"
#include "platform/imaging/GaussianBlurFilter.h"
#include "platform/imaging/Kernels.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/KuwaharaFilter.h"
#include "platform/imaging/PolkaDotFilter.h"
#include "platform/imaging/RGBDilationFilter.h"
#include "platform/imaging/SelectiveBlurFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/SketchFilter.h"
#include "platform/imaging/SmoothToonFilter.h"
#include "platform/imaging/ToonFilter.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;
using graphics::Color;

namespace {

// Dark left half, light right half, with a hashed grain of +-0.04.
graphics::ImagePtr noisyStep(int w = 96, int h = 96) {
    return pictureOf(w, h, [&](int x, int y) {
        // The grain is a hash of the position, so it is the same on every run; the unsigned
        // products wrap around, which is well defined. The remainder 0 to 80 becomes 0 to 0.08 and
        // then -0.04 to 0.04, giving 0.21 to 0.29 on the dark side.
        uint32_t hsh = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u);
        double grain = ((hsh >> 7) % 81) / 1000.0 - 0.04;
        double v = (x < w / 2 ? 0.25 : 0.75) + grain;
        return Color::rgba(v, v, v);
    });
}

TEST(SpatialFilters, BandedBlurAndDilationMatchAWholePictureReference) {
    // Tall enough to be cut into several bands.
    auto picture = variedPicture(64, 400);
    cv::Mat src = premultipliedMat(*picture);

    // Radius and spacing multiply: 2 x 1.5 is the sigma of 3 used for the reference. Replicated
    // borders there match the filter's clamped edges.
    auto blurred = run(std::make_shared<GaussianBlurFilter>(2, 1.5), picture);
    cv::Mat want;
    cv::GaussianBlur(src, want, cv::Size(0, 0), 3.0, 3.0, cv::BORDER_REPLICATE);
    // OpenCV's whole-picture path may round differently by one level; a band
    // that clamped at its own edges would be off by far more on this ramp.
    EXPECT_LE(cv::norm(premultipliedMat(*blurred), want, cv::NORM_INF), 1.0);

    auto dilated = run(std::make_shared<RGBDilationFilter>(3), picture);
    // Brute force: the maximum over the 7 x 7 square, edges clamped.
    int worst = 0;
    for (int y = 0; y < picture->pixelHeight(); ++y)
        for (int x = 0; x < picture->pixelWidth(); ++x)
            for (int c = 0; c < 4; ++c) {
                int m = 0;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        // 63 and 399 are the last column and row of the 64 x 400 picture.
                        int xx = std::clamp(x + dx, 0, 63), yy = std::clamp(y + dy, 0, 399);
                        m = std::max(m, int(src.at<cv::Vec4b>(yy, xx)[c]));
                    }
                worst = std::max(worst, std::abs(m - int(premultipliedMat(*dilated).at<cv::Vec4b>(y, x)[c])));
            }
    // A maximum involves no rounding, so unlike the blur this has to match exactly.
    EXPECT_EQ(worst, 0);
}

// The bilateral blur as its header states it, over the whole picture at
// once: across, then down, 9 taps each, edges clamped.
graphics::ImagePtr bilateralReference(const graphics::Image& in, float factor, double spacing) {
    const int w = in.pixelWidth(), h = in.pixelHeight();
    std::vector<float> a(static_cast<size_t>(w) * h * 4), b(a.size()), c(a.size());
    for (int y = 0; y < h; ++y) unpackRow(in.row(y), &a[static_cast<size_t>(y) * w * 4], w);
    // One pass along a single axis. It works on unrounded floats and writes to another buffer, so
    // a pixel's neighbours are still the unfiltered ones when they are read.
    auto pass = [&](const std::vector<float>& src, std::vector<float>& dst, bool across) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float* centre = &src[(static_cast<size_t>(y) * w + x) * 4];
                float acc[4] = {0, 0, 0, 0}, total = 0;
                for (int t = -4; t <= 4; ++t) {
                    // Offsets round half away from zero, so they stay symmetric: a spacing of 3.5
                    // gives 4, 7, 11 and 14 pixels on either side.
                    int o = static_cast<int>(std::lround(t * spacing));
                    int xx = across ? std::clamp(x + o, 0, w - 1) : x, yy = across ? y : std::clamp(y + o, 0, h - 1);
                    const float* p = &src[(static_cast<size_t>(yy) * w + xx) * 4];
                    // The distance covers the three colour channels; alpha is averaged with the
                    // same weights but does not influence them.
                    float d = std::sqrt((p[0] - centre[0]) * (p[0] - centre[0]) + (p[1] - centre[1]) * (p[1] - centre[1]) +
                                        (p[2] - centre[2]) * (p[2] - centre[2]));
                    // Nearness in position times likeness in colour. With a factor of 4, a
                    // distance of 0.1 leaves 1 - 0.4 = 0.6 of the weight, and from 0.25 on a tap
                    // counts for nothing, which is what keeps strong edges sharp.
                    float wgt = std::exp(-(t * t) / 8.f) * (1.f - std::min(d * factor, 1.f));
                    for (int k = 0; k < 4; ++k) acc[k] += wgt * p[k];
                    total += wgt;
                }
                // The total cannot be zero, because the centre tap has distance 0 and therefore
                // weight 1.
                for (int k = 0; k < 4; ++k) dst[(static_cast<size_t>(y) * w + x) * 4 + k] = acc[k] / total;
            }
    };
    pass(a, b, true);
    // The down pass reads the result of the across pass, so its colour distances are taken between
    // smoothed values. Swapping the two passes would give a different picture.
    pass(b, c, false);
    auto out = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y) packRow(&c[static_cast<size_t>(y) * w * 4], out->row(y), w);
    out->markDirty();
    return out;
}

TEST(SpatialFilters, BandedBilateralMatchesAWholePictureReference) {
    // Tall enough to be cut into several bands, each of which needs rows
    // of its neighbours for the down pass; the second is not a whole
    // number of vector widths wide.
    struct Case {
        float factor;
        double spacing;
        graphics::ImagePtr picture;
    };
    const auto tall = variedPicture(40, 500), odd = variedPicture(37, 300);
    // The outermost tap sits 4 x spacing away, so a spacing of 10 needs 40 rows from above and
    // below a band, and in the 40-pixel-wide picture it runs past a side edge from every column.
    for (const Case& c : std::vector<Case>{{4, 1, tall}, {8, 2, tall}, {2, 3.5, tall}, {4, 10, tall}, {4, 1, odd}, {8, 3, odd}}) {
        const auto& picture = c.picture;
        auto got = run(std::make_shared<BilateralFilter>(c.factor, c.spacing), picture);
        auto want = bilateralReference(*picture, c.factor, c.spacing);
        ASSERT_TRUE(got);
        int worst = 0;
        // Compares the four bytes of each word separately, since a difference of one level in a
        // high byte would be huge as a number.
        for (int y = 0; y < picture->pixelHeight(); ++y)
            for (int x = 0; x < picture->pixelWidth(); ++x)
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(int((got->row(y)[x] >> shift) & 0xff) -
                                                     int((want->row(y)[x] >> shift) & 0xff)));
        EXPECT_LE(worst, 1) << "factor " << c.factor << ", spacing " << c.spacing;
    }
}

TEST(SpatialFilters, BilateralOpaqueRowsGiveTheFloatRowsValues) {
    // Opaque rows skip the float rows and the alpha sums. A translucent
    // pixel at the start of every row sends the same picture down the
    // float rows; from column 5 on (beyond the across taps' reach of
    // column 0) both must give the same words.
    const auto opaque = cameraFrame(61, 150);
    auto translucent = opaque->copy();
    // Alpha is 0x80 and the colour bytes are below it, so this is a valid premultiplied pixel that
    // is not opaque.
    for (int y = 0; y < translucent->pixelHeight(); ++y) translucent->row(y)[0] = 0x80402010u;
    translucent->markDirty();
    for (float factor : {4.f, 8.f}) {
        auto fast = run(std::make_shared<BilateralFilter>(factor), opaque);
        auto plain = run(std::make_shared<BilateralFilter>(factor), translucent);
        ASSERT_TRUE(fast && plain);
        int differing = 0;
        // At column 5 the farthest across tap, 4 to the left, reads column 1. The down pass stays
        // within its column, so the altered pixel's influence cannot spread any further.
        for (int y = 0; y < opaque->pixelHeight(); ++y)
            for (int x = 5; x < opaque->pixelWidth(); ++x) differing += fast->row(y)[x] != plain->row(y)[x];
        EXPECT_EQ(differing, 0) << "factor " << factor;
    }
}

TEST(SpatialFilters, SmoothingFiltersCalmNoiseMoreAsTheyGrow) {
    auto picture = noisyStep();
    // (name, filters with growing strength): the variance of a flat,
    // grainy area must fall at each step.
    const std::vector<std::pair<std::string, std::vector<std::shared_ptr<Filter>>>> cases = {
        {"gaussian", {std::make_shared<GaussianBlurFilter>(0.5), std::make_shared<GaussianBlurFilter>(1), std::make_shared<GaussianBlurFilter>(3)}},
        {"texel spacing", {std::make_shared<GaussianBlurFilter>(1, 1), std::make_shared<GaussianBlurFilter>(1, 3)}},
        {"sharpen negative", {std::make_shared<SharpenFilter>(-0.1), std::make_shared<SharpenFilter>(-0.2)}},
        {"kuwahara", {std::make_shared<KuwaharaFilter>(1), std::make_shared<KuwaharaFilter>(3), std::make_shared<KuwaharaFilter>(6)}},
        {"bilateral", {std::make_shared<BilateralFilter>(8), std::make_shared<BilateralFilter>(2)}},
    };
    // The measured area ends about 10 columns before the step at column 48, so the blurs do not
    // pull the light half into it and raise the variance.
    double raw = lumaStats(*picture, 10, 10, 38, 86).second;
    for (const auto& [name, filters] : cases) {
        // Starting from the unfiltered variance means the weakest filter must already calm the
        // grain. The bilateral pair runs from 8 down to 2 because a larger factor rejects more
        // neighbours and so smooths less.
        double previous = raw;
        for (const auto& f : filters) {
            double v = lumaStats(*run(f, picture), 10, 10, 38, 86).second;
            EXPECT_LT(v, previous) << name;
            previous = v;
        }
    }
    // Sharpening raises it.
    EXPECT_GT(lumaStats(*run(std::make_shared<SharpenFilter>(0.4), picture), 10, 10, 38, 86).second, raw);
}

TEST(SpatialFilters, EdgePreservingFiltersKeepTheStepSharp) {
    auto picture = noisyStep();
    for (auto f : std::vector<std::shared_ptr<Filter>>{std::make_shared<KuwaharaFilter>(4), std::make_shared<BilateralFilter>(4)}) {
        auto out = run(f, picture);
        // Two pixels either side of the step stay near 0.25 and 0.75.
        EXPECT_NEAR(lumaStats(*out, 45, 20, 46, 80).first, 0.25, 0.03);
        EXPECT_NEAR(lumaStats(*out, 50, 20, 51, 80).first, 0.75, 0.03);
    }
    // Column 45 has its middle 2.5 pixels from the step. A Gaussian of sigma 4 takes about 27% of
    // its weight from the light side there, giving roughly 0.25 + 0.5 x 0.27 = 0.38, which is
    // above the limit of 0.35.
    auto blurred = run(std::make_shared<GaussianBlurFilter>(4), picture);
    EXPECT_GT(lumaStats(*blurred, 45, 20, 46, 80).first, 0.35) << "a plain blur does smear it";
}

TEST(SpatialFilters, EdgeFiltersMarkTheStepOnly) {
    auto step = pictureOf(40, 40, [](int x, int) { return x < 20 ? Color::white(0.2) : Color::white(0.9); });
    auto sketch = run(std::make_shared<SketchFilter>(1), step);
    EXPECT_EQ(sketch->colorAt(5, 20).r, 1.0) << "flat areas are white paper";
    EXPECT_LT(sketch->colorAt(20, 20).r, 0.1) << "the step is a dark line";
    // A lower strength must give a paler line on the same step.
    EXPECT_GT(run(std::make_shared<SketchFilter>(0.3), step)->colorAt(20, 20).r, sketch->colorAt(20, 20).r);

    // 0.2 x 10 levels is the whole number 2, so quantising leaves the flat dark side as it was,
    // while the step itself turns black.
    auto toon = run(std::make_shared<ToonFilter>(0.2, 10), step);
    EXPECT_EQ(toon->colorAt(20, 20).r, 0.0);
    EXPECT_NEAR(toon->colorAt(5, 20).r, 0.2, 1.0 / 255) << "0.2 is a level of ten";
    auto smooth = run(std::make_shared<SmoothToonFilter>(2), step);
    EXPECT_EQ(smooth->colorAt(20, 20).r, 0.0);
    EXPECT_NEAR(smooth->colorAt(5, 20).r, 0.2, 1.0 / 255);

    auto square = pictureOf(40, 40, [](int x, int y) { return x >= 10 && x < 30 && y >= 10 && y < 30 ? Color::white(1) : Color::black(); });
    auto canny = run(std::make_shared<CannyEdgeFilter>(), square);
    // The detected line may settle a pixel or so to either side of the true border at x = 10, so
    // one bright pixel in columns 8 to 11 is enough.
    int edgeCount = 0;
    for (int x = 8; x < 12; ++x) edgeCount += canny->colorAt(x, 20).r > 0.5;
    EXPECT_GE(edgeCount, 1) << "the square's left side";
    EXPECT_EQ(canny->colorAt(20, 20).r, 0.0) << "inside";
    EXPECT_EQ(canny->colorAt(2, 2).r, 0.0) << "outside";
    EXPECT_EQ(canny->colorAt(20, 20).a, 1.0);
}

TEST(SpatialFilters, EmbossGrowsWithIntensity) {
    // The two tones are close together so that the strongest relief still fits: 0.55 + 3 x 0.1 =
    // 0.85. With a larger step the result would be clipped at 1 and the formula below would no
    // longer hold.
    auto step = pictureOf(20, 20, [](int x, int) { return x < 10 ? Color::white(0.45) : Color::white(0.55); });
    double previous = 0;
    for (double i : {0.25, 0.5, 1.0}) {
        auto out = run(std::make_shared<EmbossFilter>(i), step);
        EXPECT_NEAR(out->colorAt(4, 10).r, 0.45, 1.0 / 255) << "flat areas keep their colour";
        // First light column: light + 3 i (light - dark).
        double dark = step->colorAt(0, 0).r, light = step->colorAt(19, 0).r;
        // Dark and light are read back from the picture because 8-bit storage shifts 0.45 and 0.55
        // slightly, and the factor 3 would enlarge that error.
        double relief = out->colorAt(10, 10).r - light;
        EXPECT_NEAR(relief, 3 * i * (light - dark), 1.0 / 255);
        EXPECT_GT(relief, previous) << i;
        previous = relief;
    }
}

TEST(SpatialFilters, PolkaDotsTakeTheCellCentreColour) {
    // Every column has its own red and every row its own green, so an equal word proves which
    // pixel the dot's colour came from.
    auto ramp = pictureOf(100, 100, [](int x, int y) { return Color::rgba(x / 100.0, y / 100.0, 0.5); });
    auto out = run(std::make_shared<PolkaDotFilter>(0.1, 0.9), ramp);
    // Cells are 10 pixels; the cell at (20..30, 40..50) has its centre at (25, 45).
    EXPECT_EQ(out->row(43)[23], ramp->row(45)[25]);
    // The corner (20, 40) is about 7 pixels from the cell's centre, outside even a dot that filled
    // the 10-pixel cell, whereas the pixel checked above is about 2 pixels away.
    EXPECT_EQ(out->row(40)[20] & 0x00ffffffu, 0u) << "cell corners are black";
    EXPECT_EQ(out->row(40)[20] >> 24, 0xffu) << "alpha kept";
}

// The focus blur as its header states it: the whole picture blurred, then
// mixed pixel by pixel.
graphics::ImagePtr selectiveBlurReference(const graphics::Image& in, double sigma, double radius, double edge,
                                          foundation::Point centre, double aspect) {
    const int w = in.pixelWidth(), h = in.pixelHeight();
    cv::Mat blurred;
    cv::GaussianBlur(premultipliedMat(in), blurred, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    auto out = graphics::Image::create(w, h);
    const float k = static_cast<float>(aspect), cx = static_cast<float>(centre.x);
    // Scales y about the middle of the picture: with an aspect of 0.5, a y of 0.25 becomes 0.125 +
    // 0.5 - 0.25 = 0.375. Rows get the same mapping below, so dy is the plain vertical distance
    // times the aspect.
    const float cy = static_cast<float>(centre.y) * k + 0.5f - 0.5f * k;
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint8_t*>(in.row(y));
        auto* o = reinterpret_cast<uint8_t*>(out->row(y));
        const float dy = ((y + 0.5f) / h) * k + 0.5f - 0.5f * k - cy;
        for (int x = 0; x < w; ++x) {
            // Positions are pixel centres as fractions of the width, and of the height for rows,
            // so on a picture that is not square the circle appears as an ellipse in pixels.
            const float dx = (x + 0.5f) / w - cx;
            // 0 keeps the sharp pixel and 1 takes the blurred one, with the change lying between
            // radius - edge and radius. With an edge of 0 both limits coincide and the change is
            // abrupt.
            const float t = smoothstep(static_cast<float>(radius - edge), static_cast<float>(radius), std::sqrt(dx * dx + dy * dy));
            // Alpha is mixed like the colours, since the bytes are premultiplied; adding 0.5
            // before the cast rounds to the nearest level.
            for (int c = 0; c < 4; ++c)
                o[4 * x + c] = static_cast<uint8_t>(mix(s[4 * x + c], blurred.ptr<uint8_t>(y)[4 * x + c], t) + 0.5f);
        }
    }
    out->markDirty();
    return out;
}

TEST(SpatialFilters, SelectiveBlurMatchesAWholePictureReference) {
    // Bands blur only the columns their rows show blurred; the result is
    // the whole-picture blur's, whatever the circle (within a level:
    // OpenCV blurs a part of a picture by another, not bit-exact, route).
    struct Case {
        const char* name;
        double radius, edge;
        foundation::Point centre;
        double aspect;
    };
    // The extremes cover both shortcuts a band could take. With a radius of 1.5 the blur would
    // begin at 1.4, beyond the corners at about 0.71, so nothing is blurred; with a radius and
    // edge of 0 practically everything is.
    const Case cases[] = {
        {"default circle", 0.1875, 0.09375, {0.5, 0.5}, 1},
        {"wide circle, squeezed", 0.45, 0.1, {0.5, 0.5}, 0.5},
        {"off centre", 0.3, 0.05, {0.2, 0.8}, 1.5},
        {"hard edge", 0.25, 0, {0.6, 0.4}, 1},
        {"larger than the picture", 1.5, 0.1, {0.5, 0.5}, 1},
        {"no circle", 0, 0, {0.5, 0.5}, 1},
    };
    auto picture = variedPicture(90, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = std::make_shared<SelectiveBlurFilter>();
        // The pixel radius set here is the sigma handed to the reference, so the two values of 4
        // must change together.
        f->setBlurRadiusInPixels(4);
        f->setExcludeCircleRadius(c.radius);
        f->setExcludeBlurSize(c.edge);
        f->setExcludeCirclePoint(c.centre);
        f->setAspectRatio(c.aspect);
        auto got = run(f, picture);
        ASSERT_TRUE(got);
        EXPECT_LE(worstDifference(*got, *selectiveBlurReference(*picture, 4, c.radius, c.edge, c.centre, c.aspect)), 1);
    }
}

TEST(SpatialFilters, SelectiveBlurAtTheSelfieFocusStepsStaysWithinALevelOfTheFloatBlur) {
    // The selfie camera's focus steps (sigma 5, edge 0.09375) on a
    // camera-like frame: the fixed-point blur gives the whole-picture
    // float blur's levels within one.
    const auto frame = cameraFrame(320, 180);
    for (double radius : {0.53125, 0.46875, 0.375}) {
        SCOPED_TRACE(radius);
        auto f = std::make_shared<SelectiveBlurFilter>();
        // Nothing but the radius is set, so the reference's sigma 5, edge 0.09375, centred circle
        // and aspect 1 also pin the filter's defaults. Changing a default breaks this test.
        f->setExcludeCircleRadius(radius);
        auto got = run(f, frame);
        ASSERT_TRUE(got);
        EXPECT_LE(worstDifference(*got, *selectiveBlurReference(*frame, 5, radius, 0.09375, {0.5, 0.5}, 1)), 1);
    }
}

TEST(SpatialFilters, SelectiveBlurKeepsTheCircleSharp) {
    auto picture = noisyStep(100, 100);
    auto f = std::make_shared<SelectiveBlurFilter>();
    f->setBlurRadiusInPixels(6);
    f->setExcludeCircleRadius(0.2);
    f->setExcludeBlurSize(0.05);
    auto out = run(f, picture);
    // The fully sharp zone ends at 0.2 - 0.05 = 0.15 from the centre. The patch's far corner lies
    // at about 0.152, where the blur's share is under half a percent and disappears in the
    // rounding, so exact equality holds.
    for (int y = 45; y < 55; ++y)
        for (int x = 35; x < 45; ++x) EXPECT_EQ(out->row(y)[x], picture->row(y)[x]) << x << "," << y;
    // This corner block lies wholly outside the circle, at a distance of nearly 0.5 or more, so it
    // gets the full blur.
    EXPECT_LT(lumaStats(*out, 0, 0, 15, 15).second, lumaStats(*picture, 0, 0, 15, 15).second / 4);
    // The circle follows its centre.
    f->setExcludeCirclePoint({0.1, 0.1});
    // The same filter object runs again with its centre at pixel (10, 10). Pixel (40, 50), sharp
    // in the first run, is now about 0.5 away and must be blurred, which shows that nothing from
    // the old circle is kept.
    auto moved = run(f, picture);
    EXPECT_EQ(moved->row(10)[10], picture->row(10)[10]);
    EXPECT_NE(moved->row(50)[40], picture->row(50)[40]);
}

}  // namespace
