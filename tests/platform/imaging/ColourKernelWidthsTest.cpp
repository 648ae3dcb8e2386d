/*
 * Checks that the vector forms of the colour kernels give the same bits whichever vector width
 * runs. The first test feeds one row to each kernel twice, pixel by pixel in interleaved form for
 * the expected values and then as four separate planes. The second runs whole filter chains over a
 * picture with AVX-512 allowed and held back, and compares the two results. Both also require that
 * something changed, since kernels that did nothing would agree as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/HighlightShadowFilter.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/SepiaFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/WhiteBalanceFilter.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;

namespace {

// The factory returns a PointFilter, not a plain Filter, because the test calls the row and plane
// entry points directly.
struct ColourKernel {
    std::string name;
    std::function<std::shared_ptr<PointFilter>()> make;
};

TEST(ColourKernelWidths, PlanesGiveTheBitsOfOnePixelAtATimeWithEveryVectorWidth) {
    // Sixteen pixels a step where AVX-512 runs, eight where it is held back
    // (or for a last step of eight): each width gives the scalar loop's
    // bits, clamped, and leaves alpha and the pixels past the count alone.
    if (!hasAvx2()) GTEST_SKIP() << "the planar forms need AVX2";
    const std::vector<ColourKernel> kernels = {
        {"saturate", [] { return std::make_shared<SaturationFilter>(1.7); }},
        {"desaturate", [] { return std::make_shared<SaturationFilter>(0.2); }},
        {"exposure", [] { return std::make_shared<ExposureFilter>(0.9); }},
        {"darker exposure", [] { return std::make_shared<ExposureFilter>(-1.3); }},
        {"sepia", [] { return std::make_shared<SepiaFilter>(0.6); }},
        {"sepia beyond 1", [] { return std::make_shared<SepiaFilter>(-2.5); }},
        {"tint", [] { return std::make_shared<WhiteBalanceFilter>(5000, 70); }},
        {"tint to its limit", [] { return std::make_shared<WhiteBalanceFilter>(5000, -200); }},
        {"warmth", [] { return std::make_shared<WhiteBalanceFilter>(6500, 0); }},
        {"coolness", [] { return std::make_shared<WhiteBalanceFilter>(2000, 0); }},
        {"warmth and tint", [] { return std::make_shared<WhiteBalanceFilter>(7200, 25); }},
        {"coolness and tint", [] { return std::make_shared<WhiteBalanceFilter>(3200, -40); }},
        {"neutral balance", [] { return std::make_shared<WhiteBalanceFilter>(5000, 0); }},
    };
    const int past = 8;  // pixels after the count, which must stay as they were
    for (bool held : {false, true}) {
        // Lives for the whole pass of the outer loop, so every kernel call below runs under the
        // chosen width.
        Avx512HeldBack width(held);
        // The counts cover a lone step of eight, a lone step of sixteen, four sixteens followed by
        // an eight (72), and a long run of 256.
        for (int count : {8, 16, 16 * 4 + 8, 256}) {
            for (const auto& k : kernels) {
                SCOPED_TRACE(k.name + ", " + std::to_string(count) + " pixels" + (held ? ", AVX-512 held back" : ""));
                auto kernel = k.make();
                // Must hold before processPlanesClamped is called further down.
                ASSERT_TRUE(kernel->hasPlanes());
                const int n = count + past;
                std::vector<float> expected = variedRow(n), planes(static_cast<size_t>(n) * 4);
                // One buffer holds the red, green, blue and alpha planes one after another, n
                // floats each.
                float* const p[4] = {planes.data(), planes.data() + n, planes.data() + 2 * n, planes.data() + 3 * n};
                for (int i = 0; i < n; ++i) {
                    float* q = &expected[static_cast<size_t>(i) * 4];
                    // The planes are filled before the kernel overwrites this pixel in the
                    // expected row. Pixels past the count are copied too but never processed, so
                    // their expected value is the input.
                    for (int c = 0; c < 4; ++c) p[c][i] = q[c];
                    if (i >= count) continue;
                    // A count of one leaves no room for a vector step, so this takes the scalar
                    // path. The clamp follows separately because processRow does not limit its
                    // output, while the plane form does.
                    kernel->processRow(q, 1, 0, count, 1);
                    clampRow(q, 4);
                }
                const std::vector<float> before = planes;
                kernel->processPlanesClamped(p, count);
                int differing = 0, moved = 0;
                for (int i = 0; i < n; ++i)
                    for (int c = 0; c < 4; ++c) {
                        const float e = expected[static_cast<size_t>(i) * 4 + c];
                        // Comparing bytes is stricter than ==, which would let 0 and -0 pass as
                        // equal.
                        differing += std::memcmp(&p[c][i], &e, sizeof e) != 0;
                        // Only colour channels from pixel 7 on are counted. With a count of 8 that
                        // leaves a single processed pixel, so the kernel has to change that one.
                        moved += i >= 7 && c < 3 && p[c][i] != before[static_cast<size_t>(c) * n + i];
                    }
                EXPECT_EQ(differing, 0);
                // At 5000 with no tint the balance is the identity, so no change can be expected
                // from it.
                if (k.name != "neutral balance") EXPECT_GT(moved, 0) << "the kernel changed the planes";
            }
        }
    }
}

// The photo editor's colour adjustments after brightness, contrast,
// sharpening and the lift, as the live preview chains them.
std::vector<std::shared_ptr<Filter>> previewChain(double saturation, double exposure, double sepia, double warmth,
                                                  double tint) {
    // Warmth and tint are separate stages, each holding the other's setting at neutral. Every call
    // builds new filters, so the two runs being compared share no filter objects.
    return {std::make_shared<BrightnessFilter>(0.08),        std::make_shared<ContrastFilter>(1.15),
            std::make_shared<SharpenFilter>(0.4),            std::make_shared<HighlightShadowFilter>(0, 0.8),
            std::make_shared<HighlightShadowFilter>(0.3, 1), std::make_shared<SaturationFilter>(saturation),
            std::make_shared<ExposureFilter>(exposure),      std::make_shared<SepiaFilter>(sepia),
            std::make_shared<WhiteBalanceFilter>(warmth, 0), std::make_shared<WhiteBalanceFilter>(5000, tint)};
}

TEST(ColourKernelWidths, ChainsGiveTheSamePixelsWithAndWithoutAvx512) {
    // 280 pixels wide: a run of 256 and one of 24, which ends in an
    // eight-pixel step; the bottom rows are translucent and a column
    // transparent.
    struct Setting {
        std::string name;
        double saturation, exposure, sepia, warmth, tint;
    };
    // The last setting has sepia at 0, its neutral value, so that stage leaves the colours as they
    // are.
    const std::vector<Setting> settings = {
        {"the preview's", 1.2, 0.1, 0.2, 5600, 10},
        {"strong", 0.4, -0.5, 0.9, 3000, -80},
        {"vivid and cool", 1.9, 0.4, 0, 2500, 45},
    };
    auto picture = variedPicture(280, 11);
    for (const auto& s : settings) {
        SCOPED_TRACE(s.name);
        graphics::ImagePtr wide, narrow;
        {
            // Each run has its own block, so one width setting is destroyed before the next is
            // made.
            Avx512HeldBack width(false);
            wide = throughChain(picture, previewChain(s.saturation, s.exposure, s.sepia, s.warmth, s.tint));
        }
        {
            Avx512HeldBack width(true);
            narrow = throughChain(picture, previewChain(s.saturation, s.exposure, s.sepia, s.warmth, s.tint));
        }
        ASSERT_TRUE(wide && narrow);
        EXPECT_TRUE(samePixels(*wide, *narrow));
        // The difference is measured from the input picture, because equality alone would also
        // hold if neither run had altered it.
        EXPECT_GT(worstDifference(*narrow, *picture), 10) << "the adjustments were applied";
    }
}

}  // namespace
