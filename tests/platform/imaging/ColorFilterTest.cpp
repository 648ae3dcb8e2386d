/*
 * Checks the colour filters at three depths: unchanged pictures at neutral settings, the direction
 * in which each parameter moves a colour, and agreement with formulas written out again here. The
 * picture tests pass a filter and an image through run() and read pixels back. The formula tests
 * skip images and hand rows of interleaved float RGBA straight to a kernel, which overwrites them,
 * so each keeps the input for comparison. Simple kernels and the vignette must match bit for bit;
 * the others get a tolerance, since their arithmetic may be rearranged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ColorCubeFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/EmbossFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/GaussianBlurFilter.h"
#include "platform/imaging/HSBFilter.h"
#include "platform/imaging/HighlightShadowFilter.h"
#include "platform/imaging/KuwaharaFilter.h"
#include "platform/imaging/LuminanceThresholdFilter.h"
#include "platform/imaging/OpacityFilter.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PolkaDotFilter.h"
#include "platform/imaging/RGBDilationFilter.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/SelectiveBlurFilter.h"
#include "platform/imaging/SepiaFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/VignetteFilter.h"
#include "platform/imaging/WhiteBalanceFilter.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;
using graphics::Color;

namespace {

// Holds a factory rather than a filter, so each filter is built only when its own case runs.
struct NeutralCase {
    std::string name;
    std::function<std::shared_ptr<Filter>()> make;
};

TEST(ColorFilters, EveryFilterIsTheExactIdentityAtItsNeutralValue) {
    // HighlightShadowFilter takes shadows first and highlights second, so its neutral pair is (0,
    // 1). A filter belongs in this table only if it has a setting that reproduces its input
    // exactly.
    const std::vector<NeutralCase> cases = {
        {"brightness 0", [] { return std::make_shared<BrightnessFilter>(0); }},
        {"contrast 1", [] { return std::make_shared<ContrastFilter>(1); }},
        {"sharpen 0", [] { return std::make_shared<SharpenFilter>(0); }},
        {"highlights 1 shadows 0", [] { return std::make_shared<HighlightShadowFilter>(0, 1); }},
        {"saturation 1", [] { return std::make_shared<SaturationFilter>(1); }},
        {"exposure 0", [] { return std::make_shared<ExposureFilter>(0); }},
        {"sepia 0", [] { return std::make_shared<SepiaFilter>(0); }},
        {"white balance 5000/0", [] { return std::make_shared<WhiteBalanceFilter>(5000, 0); }},
        {"vignette alpha 0", [] { auto f = std::make_shared<VignetteFilter>(); f->setAlpha(0); return f; }},
        {"opacity 1", [] { return std::make_shared<OpacityFilter>(1); }},
        {"hsb identity", [] { auto f = std::make_shared<HSBFilter>(); f->adjustBrightness(1); f->adjustSaturation(1); f->rotateHue(0); return f; }},
        {"gaussian blur 0", [] { return std::make_shared<GaussianBlurFilter>(0, 3); }},
        {"selective blur 0", [] { auto f = std::make_shared<SelectiveBlurFilter>(); f->setBlurRadiusInPixels(0); return f; }},
        {"emboss 0", [] { return std::make_shared<EmbossFilter>(0); }},
        {"dilation 0", [] { return std::make_shared<RGBDilationFilter>(0); }},
        {"kuwahara 0", [] { return std::make_shared<KuwaharaFilter>(0); }},
        {"polka dot 0", [] { return std::make_shared<PolkaDotFilter>(0); }},
        {"colour cube without data", [] { return std::make_shared<ColorCubeFilter>(); }},
    };
    auto picture = variedPicture();
    for (const auto& c : cases) {
        // Identity is judged on pixel contents; the result must still be a different image object
        // from the input.
        auto out = run(c.make(), picture);
        ASSERT_TRUE(out) << c.name;
        EXPECT_NE(out, picture) << c.name << ": the still helper returns a new picture";
        EXPECT_TRUE(samePixels(*out, *picture)) << c.name;
    }
}

// A per-pixel measure of a filter's output on one colour, for parameter
// values in increasing order: the measure must rise (or fall) strictly.
struct DirectionCase {
    std::string name;
    Color input;
    std::function<std::shared_ptr<Filter>(double)> make;
    std::vector<double> values;
    std::function<double(const Color&)> measure;
    int sign;  // +1 rising, -1 falling
};

// Spread between the strongest and weakest channel: 0 for any grey, 0.55 - 0.35 = 0.2 for the mid
// colour below. It serves as a measure of saturation that needs no hue.
double chroma(const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

TEST(ColorFilters, EachParameterMovesTheColourItsWay) {
    // The channels differ on purpose: on a grey, chroma would stay at 0 and the saturation cases
    // could not rise.
    const Color mid = Color::rgba(0.55, 0.45, 0.35);
    // Contrast needs a case on each side of 0.5, the value it pivots on: at 1.2 a grey of 0.7 goes
    // to 0.74, but 0.3 goes to 0.26, so luma rises in one and falls in the other. Values must be
    // listed in increasing order, and far enough inside the range that clamping does not make two
    // neighbours equal.
    const std::vector<DirectionCase> cases = {
        {"brightness", mid, [](double v) { return std::make_shared<BrightnessFilter>(v); }, {-0.2, -0.1, 0, 0.1, 0.2}, luma, +1},
        {"contrast on a light colour", Color::rgba(0.7, 0.7, 0.7), [](double v) { return std::make_shared<ContrastFilter>(v); }, {0.8, 0.9, 1, 1.1, 1.2}, luma, +1},
        {"contrast on a dark colour", Color::rgba(0.3, 0.3, 0.3), [](double v) { return std::make_shared<ContrastFilter>(v); }, {0.8, 1, 1.2}, luma, -1},
        {"saturation", mid, [](double v) { return std::make_shared<SaturationFilter>(v); }, {0, 0.5, 1, 1.5}, chroma, +1},
        {"exposure", mid, [](double v) { return std::make_shared<ExposureFilter>(v); }, {-1, -0.5, 0, 0.5}, luma, +1},
        {"highlights on a light colour", Color::rgba(0.85, 0.85, 0.85), [](double v) { return std::make_shared<HighlightShadowFilter>(0, v); }, {0, 0.5, 1}, luma, +1},
        {"shadows on a dark colour", Color::rgba(0.15, 0.15, 0.15), [](double v) { return std::make_shared<HighlightShadowFilter>(v, 1); }, {0, 0.5, 1}, luma, +1},
        {"sepia warms blue", Color::rgba(0.2, 0.3, 0.8), [](double v) { return std::make_shared<SepiaFilter>(v); }, {0, 0.5, 1}, [](const Color& c) { return c.r - c.b; }, +1},
        {"temperature", mid, [](double v) { return std::make_shared<WhiteBalanceFilter>(v, 0); }, {4000, 4500, 5000, 6500, 8000}, [](const Color& c) { return c.r - c.b; }, +1},
        {"tint", mid, [](double v) { return std::make_shared<WhiteBalanceFilter>(5000, v); }, {-90, -45, 0, 45, 90}, [](const Color& c) { return c.g; }, -1},
        {"opacity", mid, [](double v) { return std::make_shared<OpacityFilter>(v); }, {0, 0.5, 1}, [](const Color& c) { return c.a; }, +1},
        {"hsb brightness", mid, [](double v) { auto f = std::make_shared<HSBFilter>(); f->adjustBrightness(v); return f; }, {0.5, 1, 1.3}, luma, +1},
        {"hsb saturation", mid, [](double v) { auto f = std::make_shared<HSBFilter>(); f->adjustSaturation(v); return f; }, {0, 1, 1.5}, chroma, +1},
        {"threshold", Color::white(0.5), [](double v) { return std::make_shared<LuminanceThresholdFilter>(v); }, {0.4, 0.6}, luma, -1},
    };
    for (const auto& c : cases) {
        auto picture = graphics::Image::filled(4, 4, c.input);
        double previous = 0;
        for (size_t i = 0; i < c.values.size(); ++i) {
            // A new filter is made for each value while the input picture is shared, so results do
            // not build on one another.
            auto out = run(c.make(c.values[i]), picture);
            ASSERT_TRUE(out);
            double m = c.measure(out->colorAt(1, 1));
            // The first value has nothing before it and only sets the starting point.
            if (i > 0) {
                // Multiplying by the sign lets one comparison serve both directions: a fall from 1
                // to 0 with sign -1 gives +1. A measure that stays level gives 0 and fails.
                EXPECT_GT(c.sign * (m - previous), 0.0) << c.name << " at " << c.values[i];
            }
            previous = m;
        }
    }
}

// The kernels over whole rows follow their formulas in single precision
// exactly, pixel for pixel, and leave alpha alone (values outside 0..1
// included: kernels see them between fused stages only as clamped, but
// the arithmetic must not depend on it).
TEST(ColorFilters, BrightnessAndContrastRowsFollowTheirFormulasExactly) {
    // The formula takes a single float because these kernels treat red, green and blue alike.
    struct Case {
        std::string name;
        std::shared_ptr<PointOp> kernel;
        std::function<float(float)> formula;
    };
    // Both constants are floats, as the comparison below is exact: 1.1 kept in double would round
    // differently. The formulas capture them by reference, so they have to outlive the cases.
    const float b = 0.137f, c = static_cast<float>(1.1);
    const std::vector<Case> cases = {
        {"brightness", std::make_shared<BrightnessFilter>(0.137f), [&](float v) { return v + b; }},
        {"contrast", std::make_shared<ContrastFilter>(1.1), [&](float v) { return (v - 0.5f) * c + 0.5f; }},
    };
    // 13 is a multiple of neither 4 nor 8, so steps of either size leave pixels over at the end of
    // the row.
    const int count = 13;
    std::vector<float> input(4 * count);
    // The remainders run through 0 to 28 in scattered order, giving values from -0.02 to about
    // 1.017, a little past both ends of the range.
    for (int i = 0; i < 4 * count; ++i) input[i] = static_cast<float>((i * 37) % 29) / 27.f - 0.02f;
    for (const auto& t : cases) {
        auto row = input;
        // The arguments after the data are the pixels in the row, the row's y, and the picture's
        // width and height; here the row is a whole picture one pixel high.
        t.kernel->processRow(row.data(), count, 0, count, 1);
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < 3; ++k) EXPECT_EQ(row[4 * i + k], t.formula(input[4 * i + k])) << t.name << " pixel " << i;
            EXPECT_EQ(row[4 * i + 3], input[4 * i + 3]) << t.name << " alpha of pixel " << i;
        }
    }
}

// Saturation, exposure, sepia and white balance by their formulas in
// double, the kernels' results clamped to 0..1: their single-precision
// forms (matrices folded together, fused multiply-adds) stay far within an
// 8-bit level of them, on greys and on colours, in the vector steps and
// in the tail after them. The tint, which takes the YIQ matrices as each
// other's inverse, stays within half a level of the round trip through
// them.
TEST(ColorFilters, ColourKernelsFollowTheirFormulasInDouble) {
    using Rgb = std::array<double, 3>;
    // The default tolerance of 1e-5 is roughly 1/390 of an 8-bit level. The cases that go through
    // YIQ and back override it with half a level, about 0.00196.
    struct Case {
        std::string name;
        std::shared_ptr<PointOp> kernel;
        std::function<Rgb(Rgb)> formula;
        double tolerance = 1e-5;
    };
    // Moves each channel along the line through the luma. The weights sum to 1, so greys stay put
    // at any s; 0 collapses the colour to its luma and 2 doubles its distance from it.
    auto saturation = [](double s) {
        return [s](Rgb c) {
            const double l = 0.2125 * c[0] + 0.7154 * c[1] + 0.0721 * c[2];
            return Rgb{l + (c[0] - l) * s, l + (c[1] - l) * s, l + (c[2] - l) * s};
        };
    };
    // One unit of exposure doubles the light: 0.1 multiplies by about 1.072 and -1.3 by about
    // 0.406.
    auto exposure = [](double e) {
        return [e](Rgb c) { return Rgb{c[0] * std::exp2(e), c[1] * std::exp2(e), c[2] * std::exp2(e)}; };
    };
    // Blends towards a toned colour whose matrix rows sum to 1.2, 1.0 and 0.8, so full sepia takes
    // white to (1.2, 1, 0.8) and the later clamp cuts red to 1. A negative t extrapolates away
    // from the tone.
    auto sepia = [](double t) {
        return [t](Rgb c) {
            const Rgb s = {0.3588 * c[0] + 0.7044 * c[1] + 0.1368 * c[2], 0.2990 * c[0] + 0.5870 * c[1] + 0.1140 * c[2],
                           0.2392 * c[0] + 0.4696 * c[1] + 0.0912 * c[2]};
            return Rgb{c[0] + (s[0] - c[0]) * t, c[1] + (s[1] - c[1]) * t, c[2] + (s[2] - c[2]) * t};
        };
    };
    // The tint by Q's change alone, or through YIQ and back.
    auto balance = [](double temperature, double tint, bool roundTrip = false) {
        return [=](Rgb c) {
            // With no tint the conversion is left out altogether, so the pure warmth cases are
            // measured without any rounding from the YIQ matrices.
            if (tint != 0) {
                const double y = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
                const double i = 0.596 * c[0] - 0.274 * c[1] - 0.322 * c[2];
                const double q = 0.211 * c[0] - 0.523 * c[1] + 0.312 * c[2];
                // A tint of 10 shifts Q by 0.005226 and one of -200 by -0.10452. The limit matters
                // for pure green: its Q of -0.523 would go to about -0.628 but stops at -0.5226,
                // leaving a change of only 0.0004.
                const double moved = std::clamp(q + tint / 100 * 0.05226, -0.5226, 0.5226);
                // The two branches differ because the rounded matrices are not exact inverses.
                // Adding only the change in Q leaves a colour untouched when Q does not move; the
                // full round trip shifts it slightly even then.
                if (roundTrip)
                    c = {y + 0.956 * i + 0.621 * moved, y - 0.272 * i - 0.647 * moved, y - 1.106 * i + 1.703 * moved};
                else
                    c = {c[0] + 0.621 * (moved - q), c[1] - 0.647 * (moved - q), c[2] + 1.703 * (moved - q)};
            }
            // The slope is steeper below 5000 than above: 5600 gives 0.036, 30000 gives 1.5 and
            // 2000 gives -1.2. At 5000 the factor is 0 and the blend below changes nothing.
            const double k = (temperature - 5000) * (temperature < 5000 ? 0.0004 : 0.00006);
            const Rgb warm = {0.93, 0.54, 0};
            for (int j = 0; j < 3; ++j) {
                // An overlay with the warm colour, whose two halves meet at v = 0.5, where both
                // give warm[j]. Red at 0.25 becomes 2 * 0.25 * 0.93 = 0.465 before blending. A
                // negative k pushes the channel away from the overlay, which cools. The tint's
                // result comes in unclamped, since only the final value is clamped, by the
                // comparison loop.
                const double v = c[j], o = v < 0.5 ? 2 * v * warm[j] : 1 - 2 * (1 - v) * (1 - warm[j]);
                c[j] = v + (o - v) * k;
            }
            return c;
        };
    };
    const std::vector<Case> cases = {
        {"saturation 1.2", std::make_shared<SaturationFilter>(1.2), saturation(1.2)},
        {"saturation 0", std::make_shared<SaturationFilter>(0), saturation(0)},
        {"saturation 2", std::make_shared<SaturationFilter>(2), saturation(2)},
        {"exposure 0.1", std::make_shared<ExposureFilter>(0.1), exposure(0.1)},
        {"exposure -1.3", std::make_shared<ExposureFilter>(-1.3), exposure(-1.3)},
        {"sepia 0.2", std::make_shared<SepiaFilter>(0.2), sepia(0.2)},
        {"sepia 1", std::make_shared<SepiaFilter>(1), sepia(1)},
        {"sepia -2.5", std::make_shared<SepiaFilter>(-2.5), sepia(-2.5)},
        {"warmth 5600", std::make_shared<WhiteBalanceFilter>(5600, 0), balance(5600, 0)},
        {"warmth 30000", std::make_shared<WhiteBalanceFilter>(30000, 0), balance(30000, 0)},
        {"coolness 2000", std::make_shared<WhiteBalanceFilter>(2000, 0), balance(2000, 0)},
        {"tint 10", std::make_shared<WhiteBalanceFilter>(5000, 10), balance(5000, 10)},
        {"tint -200", std::make_shared<WhiteBalanceFilter>(5000, -200), balance(5000, -200)},
        {"coolness and tint", std::make_shared<WhiteBalanceFilter>(3200, 25), balance(3200, 25)},
        {"tint 10 through YIQ", std::make_shared<WhiteBalanceFilter>(5000, 10), balance(5000, 10, true), 0.5 / 255},
        {"tint -200 through YIQ", std::make_shared<WhiteBalanceFilter>(5000, -200), balance(5000, -200, true), 0.5 / 255},
    };
    // A grey ramp over every level, then colours: every level of red
    // against scattered greens and blues, and the primaries and secondaries.
    std::vector<Rgb> colours;
    for (int v = 0; v < 256; ++v) colours.push_back({v / 255.0, v / 255.0, v / 255.0});
    // 97 and 53 are odd, so multiplying by them modulo 256 only reorders the levels: green and
    // blue also reach each level once.
    for (int v = 0; v < 256; ++v) colours.push_back({v / 255.0, (v * 97 % 256) / 255.0, (v * 53 % 256) / 255.0});
    // The three bits of m switch red, green and blue. Zero is skipped because the grey ramp
    // already contains black.
    for (int m = 1; m < 8; ++m) colours.push_back({double(m & 1), double(m >> 1 & 1), double(m >> 2 & 1)});
    const int count = static_cast<int>(colours.size());
    // 256 + 256 + 7 = 519 colours leave 7 over after steps of eight. Adding a colour would make
    // 520 and lose the tail, which this assertion catches.
    ASSERT_NE(count % 8, 0) << "the row ends in a tail after the vector steps";
    std::vector<float> input(static_cast<size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < 3; ++j) input[4 * i + j] = static_cast<float>(colours[i][j]);
        // Two alpha values are mixed so that a kernel writing a constant alpha would be noticed.
        input[4 * i + 3] = i % 3 == 0 ? 0.5f : 1.f;
    }
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        auto row = input;
        t.kernel->processRowClamped(row.data(), count, 0, count, 1);
        double worst = 0;
        for (int i = 0; i < count; ++i) {
            const Rgb want = t.formula(colours[i]);
            // The formula itself is not limited, so its result is clamped here to match the
            // clamped row. Keeping only the worst error gives one message per kernel rather than
            // one per channel.
            for (int j = 0; j < 3; ++j)
                worst = std::max(worst, std::abs(row[4 * i + j] - std::clamp(want[j], 0.0, 1.0)));
            ASSERT_EQ(row[4 * i + 3], input[4 * i + 3]) << "alpha of pixel " << i;
        }
        EXPECT_LT(worst, t.tolerance) << "an 8-bit level is " << 1 / 255.0;
    }
}

TEST(ColorFilters, HighlightsAndShadowsStayWithinALevelOfTheirFormula) {
    // Every 8-bit level as grey, as each primary alone and in a warm and a
    // cool mix, through the kernel's rows (clamped, as chains run it),
    // against the header's formula in double precision. The darkest
    // levels are lifted many times over by strong shadows, where a table
    // over luma is least exact.
    struct Case {
        const char* name;
        double shadows, highlights;
    };
    const Case cases[] = {
        {"preview's shadows", 0.3, 1}, {"preview's highlights", 0, 0.8}, {"strong shadows", 1, 1},
        {"strong highlights", 0, 0}, {"both strong", 1, 0}, {"both mild", 0.5, 0.5},
    };
    // Each mix scales a level v per channel, giving six ramps of 256 pixels, or 1536 in all.
    const double mixes[][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0.6, 0.2}, {0.1, 0.5, 1}};
    std::vector<float> input;
    // Products are rounded to a whole level before dividing, so inputs are values an 8-bit picture
    // can hold: 0.2 * 128 = 25.6 becomes 26/255.
    for (const auto& m : mixes)
        for (int v = 0; v < 256; ++v)
            for (int c = 0; c < 4; ++c) input.push_back(c == 3 ? 1.f : static_cast<float>(std::lround(m[c] * v)) / 255.f);
    const int count = static_cast<int>(input.size() / 4);
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // Neutral settings give exponents of 1, while shadows 1 or highlights 0 give 0.5, a square
        // root.
        const double es = 1 / (t.shadows + 1), eh = 1 / (2 - t.highlights);
        HighlightShadowFilter kernel(t.shadows, t.highlights);
        auto row = input;
        kernel.processRowClamped(row.data(), count, 0, count, 1);
        for (int i = 0; i < count; ++i) {
            const float* in = &input[static_cast<size_t>(i) * 4];
            const double l = std::clamp(0.2125 * in[0] + 0.7154 * in[1] + 0.0721 * in[2], 0.0, 1.0);
            // The shadow term can only lift. With shadows 1 and l = 0.04 it is 0.2 - 0.0304 - 0.04
            // = 0.1296, which scales the pixel by 4.24. With shadows 0 it would be -0.76 l², which
            // the clamp turns to 0.
            const double s = std::clamp(std::pow(l, es) - 0.76 * std::pow(l, 2 * es) - l, 0.0, 1.0);
            // The highlight term can only lower: with highlights 0 and l = 0.96 it is 1 - (0.2 -
            // 0.032) - 0.96 = -0.128. With highlights 1 the expression is never negative, so the
            // clamp gives 0.
            const double h = std::clamp(1 - (std::pow(1 - l, eh) - 0.8 * std::pow(1 - l, 2 * eh)) - l, -1.0, 0.0);
            for (int c = 0; c < 3; ++c) {
                // Scaling all channels by the same ratio keeps their proportions. Black has l = 0
                // and would divide by zero, so the terms are added instead; both are 0 there and
                // black stays black.
                const double expected = std::clamp(l > 0 ? in[c] * (l + s + h) / l : in[c] + s + h, 0.0, 1.0);
                ASSERT_NEAR(row[static_cast<size_t>(i) * 4 + c], expected, 1.0 / 255)
                    << "pixel " << in[0] * 255 << " " << in[1] * 255 << " " << in[2] * 255 << ", channel " << c;
            }
            ASSERT_EQ(row[static_cast<size_t>(i) * 4 + 3], 1.f);
        }
    }
}

TEST(ColorFilters, VignetteRowsFollowTheirFormulaExactly) {
    // Every pixel as the header's formula gives it, whether or not a
    // clear run about the centre is skipped.
    struct Case {
        const char* name;
        double start, end, alpha;
        foundation::Point centre;
    };
    // Besides ordinary rings the cases cover equal and reversed edges, a centre away from the
    // middle, and alphas of zero and nearly zero.
    const Case cases[] = {
        {"wide clear centre", 0.3, 0.75, 0.8, {0.5, 0.5}},
        {"off centre", 0.2, 0.5, 1, {0.15, 0.7}},
        {"hard edge", 0.4, 0.4, 0.6, {0.5, 0.5}},
        {"start beyond end", 0.7, 0.3, 0.9, {0.5, 0.5}},
        {"no alpha", 0.3, 0.75, 0, {0.5, 0.5}},
        {"faint", 0.3, 0.75, 1e-5, {0.5, 0.5}},
    };
    // The sides differ, so swapping width and height would show, and 37 leaves a remainder after
    // steps of 4 or 8.
    const int w = 37, h = 23;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = std::make_shared<VignetteFilter>();
        f->setStart(c.start);
        f->setEnd(c.end);
        f->setAlpha(c.alpha);
        f->setCenter(c.centre);
        f->setColor(Color::rgba(0.1, 0.6, 0.9));
        // The settings are narrowed to float before any arithmetic, because the results are
        // compared exactly.
        const float s = static_cast<float>(c.start), e = static_cast<float>(c.end), a = static_cast<float>(c.alpha);
        const float col[3] = {0.1f, 0.6f, 0.9f};
        for (int y = 0; y < h; ++y) {
            std::vector<float> row(4 * w);
            for (int i = 0; i < 4 * w; ++i) row[i] = static_cast<float>((i * 37 + y * 11) % 29) / 28.f;
            const auto input = row;
            f->processRow(row.data(), w, y, w, h);
            // Distances run from pixel centres as fractions of each side, so on a picture that is
            // not square the ring is an ellipse. Row y is divided by the height, while x below is
            // multiplied by the reciprocal of the width. The two forms can round differently, so
            // they must stay as they are for the exact match.
            const float dy = (y + 0.5f) / static_cast<float>(h) - static_cast<float>(c.centre.y);
            for (int x = 0; x < w; ++x) {
                const float dx = (x + 0.5f) * (1.f / static_cast<float>(w)) - static_cast<float>(c.centre.x);
                // Alpha scales the smoothstep weight, which then mixes the input towards the
                // vignette colour. Both helpers are called rather than written out, so equal or
                // reversed edges are held to whatever they return.
                const float t = smoothstep(s, e, std::sqrt(dx * dx + dy * dy)) * a;
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(row[4 * x + k], mix(input[4 * x + k], col[k], t)) << "pixel " << x << ", " << y;
                ASSERT_EQ(row[4 * x + 3], input[4 * x + 3]);
            }
        }
    }
}

TEST(ColorFilters, VignetteDarkensCornersNotTheCentre) {
    auto picture = graphics::Image::filled(64, 64, Color::white(0.8));
    double previousCorner = 1;
    for (double alpha : {0.25, 0.5, 1.0}) {
        auto f = std::make_shared<VignetteFilter>();
        f->setAlpha(alpha);
        auto out = run(f, picture);
        // Pixel (32, 32) lies about 0.011 from the middle in each direction, inside the untouched
        // area, whereas the corner pixel is about 0.7 away.
        EXPECT_NEAR(out->colorAt(32, 32).r, 0.8, 1.0 / 255) << alpha;
        double corner = out->colorAt(0, 0).r;
        EXPECT_LT(corner, previousCorner) << alpha;
        previousCorner = corner;
    }
}

// Reads the stored values back through the getters, so the limits are checked without filtering a
// picture. In the white balance case both arguments are out of range at once, and each is limited
// on its own.
TEST(ColorFilters, ValuesOutsideTheRangesAreClampedAtConstruction) {
    EXPECT_EQ(BrightnessFilter(5).brightness(), 1);
    EXPECT_EQ(ContrastFilter(-1).contrast(), 0);
    EXPECT_EQ(SaturationFilter(9).saturation(), 2);
    EXPECT_EQ(WhiteBalanceFilter(100, 900).temperature(), 1000);
    EXPECT_EQ(WhiteBalanceFilter(100, 900).tint(), 200);
    EXPECT_EQ(OpacityFilter(2).opacity(), 1);
}

TEST(ColorFilters, ColorCubeInterpolatesAndChecksItsDimension) {
    // A 2-level cube that swaps red and blue and halves alpha.
    std::vector<float> data;
    // Red varies fastest and blue slowest, and each entry holds the output RGBA. The entry for
    // pure red is therefore {0, 0, 1, 0.5}, blue at half alpha.
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) data.insert(data.end(), {float(b), float(g), float(r), 0.5f});
    auto cube = std::make_shared<ColorCubeFilter>();
    ASSERT_TRUE(cube->setCube(2, data));
    auto out = run(cube, graphics::Image::filled(2, 2, Color::rgba(0.8, 0.4, 0.2)));
    Color c = out->colorAt(0, 0);
    // The swap is linear, so interpolating between the two levels reproduces it at values in
    // between; 0.01 allows about two and a half 8-bit levels.
    EXPECT_NEAR(c.r, 0.2, 0.01);
    EXPECT_NEAR(c.g, 0.4, 0.01);
    EXPECT_NEAR(c.b, 0.8, 0.01);
    EXPECT_NEAR(c.a, 0.5, 0.01);

    // A cube of dimension d needs 4 * d³ floats. Here 31 is one short of 32, 3 gets 32 instead of
    // 108, and 200 falls far short; dimension 1 is refused even though its 4 floats would fit.
    for (auto [d, n] : std::vector<std::pair<int, size_t>>{{2, 31}, {1, 4}, {3, 2 * 2 * 2 * 4}, {200, 200}}) {
        EXPECT_FALSE(ColorCubeFilter::isValidCube(d, n)) << d << " " << n;
        EXPECT_FALSE(cube->setCube(d, std::vector<float>(n, 0.f)));
    }
    // The valid cube set earlier is gone too: a refused call drops the old data instead of keeping
    // it.
    EXPECT_FALSE(cube->hasCube()) << "a refused cube leaves pictures unchanged";
}

}  // namespace
