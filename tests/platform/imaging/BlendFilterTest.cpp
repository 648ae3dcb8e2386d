/*
 * Checks BlendFilter by running small pictures through a two-input graph and comparing the result
 * with independent formulas, with the one-pixel kernel, or with the luminosity and saturation of
 * the inputs. The tests share blend(), which wires two picture sources to a fresh filter and
 * returns the captured frame. The source connected first is the backdrop, the second is laid over
 * it. Colour tolerances of a level or more out of 255 absorb 8-bit rounding; the row test allows
 * none, since it compares packed words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/imaging/BlendFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/Pixels.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;
using graphics::Color;

namespace {

graphics::ImagePtr blend(BlendMode mode, const graphics::ImagePtr& backdrop, const graphics::ImagePtr& source, double mix = 0.5) {
    auto f = std::make_shared<BlendFilter>(mode, mix);
    auto a = PictureSource::make(backdrop), b = PictureSource::make(source);
    // Neither call names an input slot, so the order of connection decides: swapping these lines
    // would swap backdrop and source, which changes modes such as overlay or colour burn.
    a->addTarget(f);
    b->addTarget(f);
    // Requested before either source runs, so that the frame they produce is the one kept for
    // reading.
    f->useNextFrameForImageCapture();
    a->processImage();
    b->processImage();
    return f->imageFromCurrentFramebuffer();
}

using Formula = std::function<double(double b, double s)>;

// The formula takes one channel at a time, backdrop first, which is enough for modes that never
// mix red, green and blue.
struct SeparableCase {
    BlendMode mode;
    std::string name;
    Formula formula;
};

// The source picks the branch: up to 0.5 it multiplies by 2s, above that it screens with 2s - 1.
// Both give b at s = 0.5. For b = 0.2, s = 0.6 the result is 1 - 0.8 * 0.8 = 0.36. Overlay is the
// same function with the arguments swapped.
double hard(double b, double s) { return s <= 0.5 ? b * 2 * s : 1 - (1 - b) * (1 - (2 * s - 1)); }

TEST(BlendFilter, SeparableModesMatchTheirFormulasAtSamplePixels) {
    // In colour burn and colour dodge the backdrop is tested before the source: white stays white
    // under a black burn, and black stays black under a white dodge. The source tests that follow
    // keep the divisions away from zero.
    const std::vector<SeparableCase> cases = {
        {BlendMode::Darken, "darken", [](double b, double s) { return std::min(b, s); }},
        {BlendMode::Multiply, "multiply", [](double b, double s) { return b * s; }},
        {BlendMode::ColorBurn, "colour burn", [](double b, double s) { return b == 1 ? 1 : s == 0 ? 0 : 1 - std::min(1.0, (1 - b) / s); }},
        {BlendMode::Lighten, "lighten", [](double b, double s) { return std::max(b, s); }},
        {BlendMode::Screen, "screen", [](double b, double s) { return 1 - (1 - b) * (1 - s); }},
        {BlendMode::ColorDodge, "colour dodge", [](double b, double s) { return b == 0 ? 0 : s == 1 ? 1 : std::min(1.0, b / (1 - s)); }},
        {BlendMode::Overlay, "overlay", [](double b, double s) { return hard(s, b); }},
        {BlendMode::SoftLight, "soft light", [](double b, double s) {
             // The two pieces meet at b = 0.25, where both give 0.5.
             double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
             return s <= 0.5 ? b - (1 - 2 * s) * b * (1 - b) : b + (2 * s - 1) * (d - b); }},
        {BlendMode::HardLight, "hard light", hard},
        {BlendMode::Difference, "difference", [](double b, double s) { return std::fabs(b - s); }},
        {BlendMode::Exclusion, "exclusion", [](double b, double s) { return b + s - 2 * b * s; }},
    };
    // The third pair reaches the special cases: red has b = 1 with s = 0 for the burn, green has b
    // = 0 with s = 1 for the dodge.
    const std::vector<std::pair<Color, Color>> samples = {
        {Color::rgba(0.2, 0.5, 0.9), Color::rgba(0.6, 0.3, 0.1)},
        {Color::rgba(0.8, 0.1, 0.4), Color::rgba(0.2, 0.9, 0.7)},
        {Color::rgba(1.0, 0.0, 0.6), Color::rgba(0.0, 1.0, 0.45)},
    };
    auto backdrop = pictureOf(3, 1, [&](int x, int) { return samples[x].first; });
    auto source = pictureOf(3, 1, [&](int x, int) { return samples[x].second; });
    for (const auto& c : cases) {
        auto out = blend(c.mode, backdrop, source);
        for (int x = 0; x < 3; ++x) {
            // Inputs are read back from the pictures, so their own rounding to 8 bits does not
            // count as an error of the filter.
            Color b = backdrop->colorAt(x, 0), s = source->colorAt(x, 0), o = out->colorAt(x, 0);
            EXPECT_NEAR(o.r, c.formula(b.r, s.r), 1.01 / 255) << c.name << " sample " << x;
            EXPECT_NEAR(o.g, c.formula(b.g, s.g), 1.01 / 255) << c.name << " sample " << x;
            EXPECT_NEAR(o.b, c.formula(b.b, s.b), 1.01 / 255) << c.name << " sample " << x;
            EXPECT_EQ(o.a, 1.0);
        }
    }
}

// Whole rows (any faster path over several pixels at once) give exactly
// what the one-pixel kernel gives, for every mode: over opaque, translucent
// and clear pixels, channels at 0, 0.5 and 1, and a row length that leaves
// pixels over after groups of four.
TEST(BlendFilter, RowsMatchTheOnePixelKernelExactly) {
    const int w = 23, h = 19;
    // Every seventh column, shifted by channel, is pinned to 0, 0.5 or 1, where the formulas
    // change branch; the others take hundredths from 0 to 1.
    auto channel = [](int x, int y, int k) {
        const double edges[] = {0.0, 0.5, 1.0};
        if ((x + k) % 7 == 0) return edges[(y + k) % 3];
        return ((x * 37 + y * 91 + k * 53) % 101) / 100.0;
    };
    auto alpha = [](int x, int y) { return (x + y) % 9 == 0 ? 0.0 : (x * y) % 5 == 0 ? 0.4 : 1.0; };
    auto backdrop = pictureOf(w, h, [&](int x, int y) {
        return Color::rgba(channel(x, y, 0), channel(x, y, 1), channel(x, y, 2), alpha(x, y));
    });
    // Swapped coordinates and the shifted alpha keep the two patterns apart. At (0, 0) the
    // backdrop is clear while the source has alpha 0.4.
    auto source = pictureOf(w, h, [&](int x, int y) {
        return Color::rgba(channel(y, x, 2), channel(y, x, 0), channel(y, x, 1), alpha(y + 1, x));
    });
    // Relies on the modes being numbered without gaps from 0 and on Luminosity being the last; a
    // mode added after it would not be tested.
    for (int m = 0; m <= static_cast<int>(BlendMode::Luminosity); ++m) {
        const auto mode = static_cast<BlendMode>(m);
        auto out = blend(mode, backdrop, source, 0.3);
        ASSERT_TRUE(out);
        // Counted rather than expected pixel by pixel, so a broken mode reports one failure
        // instead of up to 437.
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float b[4], s[4], o[4];
                unpackRow(&backdrop->row(y)[x], b, 1);
                unpackRow(&source->row(y)[x], s, 1);
                BlendFilter::blendPixel(mode, 0.3f, b, s, o);
                uint32_t expected = 0;
                packRow(o, &expected, 1);
                if (out->row(y)[x] != expected) ++differing;
            }
        EXPECT_EQ(differing, 0) << "mode " << m;
    }
}

double lum(const Color& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }
double sat(const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

TEST(BlendFilter, HueSaturationAndLuminosityTakeTheirPartFromEachInput) {
    // Colours picked so that no clipping happens.
    auto backdrop = graphics::Image::filled(1, 1, Color::rgba(0.5, 0.4, 0.3));
    // Saturation is 0.2 in the backdrop and 0.3 here, far enough apart for the tolerance to tell
    // which input it came from. Red is the largest channel there, blue here.
    auto source = graphics::Image::filled(1, 1, Color::rgba(0.3, 0.45, 0.6));
    Color b = backdrop->colorAt(0, 0), s = source->colorAt(0, 0);
    const double tol = 1.5 / 255;

    Color hue = blend(BlendMode::Hue, backdrop, source)->colorAt(0, 0);
    EXPECT_NEAR(lum(hue), lum(b), tol);
    EXPECT_NEAR(sat(hue), sat(b), tol);
    EXPECT_GT(hue.b, hue.r) << "the source's hue (blue over red)";

    Color saturation = blend(BlendMode::Saturation, backdrop, source)->colorAt(0, 0);
    EXPECT_NEAR(lum(saturation), lum(b), tol);
    EXPECT_NEAR(sat(saturation), sat(s), tol);
    EXPECT_GT(saturation.r, saturation.b) << "the backdrop's hue";

    Color luminosity = blend(BlendMode::Luminosity, backdrop, source)->colorAt(0, 0);
    EXPECT_NEAR(lum(luminosity), lum(s), tol);
    EXPECT_NEAR(sat(luminosity), sat(b), tol);
}

TEST(BlendFilter, DissolveMixesAndATranslucentSourceBlendsPartly) {
    auto backdrop = graphics::Image::filled(2, 2, Color::rgba(0.2, 0.4, 0.6));
    auto source = graphics::Image::filled(2, 2, Color::rgba(1.0, 0.0, 0.2));
    Color d = blend(BlendMode::Dissolve, backdrop, source, 0.5)->colorAt(0, 0);
    EXPECT_NEAR(d.r, 0.6, 1.01 / 255);
    EXPECT_NEAR(d.g, 0.2, 1.01 / 255);
    EXPECT_NEAR(d.b, 0.4, 1.01 / 255);

    // Multiply with a half-transparent source over an opaque backdrop:
    // out = mix(Cb, Cb * Cs, 0.5), opaque.
    auto translucent = graphics::Image::filled(2, 2, Color::rgba(0.5, 0.5, 0.5, 0.5));
    // Multiplying by 0.5 turns red 0.2 into 0.1, and alpha 0.5 goes half the way there: 0.15,
    // which is 0.2 * 0.75.
    Color m = blend(BlendMode::Multiply, backdrop, translucent)->colorAt(1, 1);
    EXPECT_NEAR(m.r, 0.2 * 0.75, 1.01 / 255);
    EXPECT_NEAR(m.b, 0.6 * 0.75, 1.01 / 255);
    EXPECT_NEAR(m.a, 1.0, 1e-9);
}

TEST(BlendFilter, TheSecondInputIsStretchedOverTheFirst) {
    auto backdrop = graphics::Image::filled(40, 20, Color::white(1));
    auto source = pictureOf(2, 1, [](int x, int) { return x == 0 ? Color::black() : Color::white(1); });
    auto out = blend(BlendMode::Multiply, backdrop, source);
    ASSERT_EQ(out->pixelWidth(), 40);
    ASSERT_EQ(out->pixelHeight(), 20);
    // Columns 2 and 37 lie far from the middle, so the check does not depend on how the stretch
    // blends black into white there.
    EXPECT_LT(out->colorAt(2, 10).r, 0.05);
    EXPECT_GT(out->colorAt(37, 10).r, 0.95);
}

}  // namespace
