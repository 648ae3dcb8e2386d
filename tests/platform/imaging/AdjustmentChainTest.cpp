#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/HighlightShadowFilter.h"
#include "platform/imaging/PictureSource.h"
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

struct KernelCase {
    std::string name;
    std::function<std::shared_ptr<PointFilter>()> make;
};

TEST(AdjustmentKernels, WholeRowsGiveTheBitsOfOnePixelAtATime) {
    onEveryVectorPath([&] {
        // A whole row takes the vector path where the processor has one; a
        // single pixel always takes the scalar loop. With clamping, the vector
        // path clamps as it goes.
        const std::vector<KernelCase> cases = {
            {"shadows", [] { return std::make_shared<HighlightShadowFilter>(0.6, 1); }},
            {"highlights", [] { return std::make_shared<HighlightShadowFilter>(0, 0.2); }},
            {"shadows and highlights", [] { return std::make_shared<HighlightShadowFilter>(1, 0); }},
            {"desaturate", [] { return std::make_shared<SaturationFilter>(0.3); }},
            {"saturate", [] { return std::make_shared<SaturationFilter>(2); }},
            {"sepia", [] { return std::make_shared<SepiaFilter>(0.7); }},
            {"sepia beyond 1", [] { return std::make_shared<SepiaFilter>(-2.5); }},
            {"tint", [] { return std::make_shared<WhiteBalanceFilter>(5000, 60); }},
            {"tint to its limit", [] { return std::make_shared<WhiteBalanceFilter>(5000, -200); }},
            {"warmth", [] { return std::make_shared<WhiteBalanceFilter>(6500, 0); }},
            {"coolness", [] { return std::make_shared<WhiteBalanceFilter>(2000, 0); }},
            {"exposure", [] { return std::make_shared<ExposureFilter>(0.7); }},
            {"warmth and tint", [] { return std::make_shared<WhiteBalanceFilter>(3200, 25); }},
        };
        const int n = 8 * 9 + 5;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto kernel = c.make();
            std::vector<float> whole = variedRow(n), single = variedRow(n);
            kernel->processRow(whole.data(), n, 0, n, 1);
            for (int i = 0; i < n; ++i) kernel->processRow(&single[static_cast<size_t>(i) * 4], 1, 0, n, 1);
            ASSERT_EQ(std::memcmp(whole.data(), single.data(), whole.size() * sizeof(float)), 0);
            EXPECT_NE(whole, variedRow(n)) << "the kernel changed the row";

            std::vector<float> clamped = variedRow(n);
            kernel->processRowClamped(clamped.data(), n, 0, n, 1);
            clampRow(single.data(), 4 * n);
            EXPECT_EQ(std::memcmp(clamped.data(), single.data(), clamped.size() * sizeof(float)), 0);

            // As planes, where the kernel has a planar form and the processor
            // runs it: the values of the row path.
            if (!kernel->hasPlanes() || !hasAvx2()) continue;
            const int whole8 = n / 8 * 8;
            std::vector<float> row = variedRow(n), planes(static_cast<size_t>(whole8) * 4);
            float* const p[4] = {planes.data(), planes.data() + whole8, planes.data() + 2 * whole8,
                                 planes.data() + 3 * whole8};
            for (int i = 0; i < whole8; ++i)
                for (int c = 0; c < 4; ++c) p[c][i] = row[static_cast<size_t>(i) * 4 + c];
            kernel->processPlanesClamped(p, whole8);
            for (int i = 0; i < whole8; ++i)
                for (int c = 0; c < 4; ++c) row[static_cast<size_t>(i) * 4 + c] = p[c][i];
            EXPECT_EQ(std::memcmp(row.data(), clamped.data(), static_cast<size_t>(whole8) * 4 * sizeof(float)), 0);
        }
    });
}

TEST(AdjustmentKernels, RoundingToLevelsGivesWhatPackingAndUnpackingGive) {
    // Odd alphas, transparent and out-of-range pixels; the width leaves a
    // tail after the vector steps.
    for (int n : {1, 8 * 9 + 5}) {
        SCOPED_TRACE(std::to_string(n) + " pixels");
        std::vector<float> rounded = variedRow(n), packed = variedRow(n);
        for (int i = 0; i < n; i += 3) rounded[static_cast<size_t>(i) * 4 + 3] = packed[static_cast<size_t>(i) * 4 + 3] = 0.37f;
        std::vector<uint32_t> words(static_cast<size_t>(n));
        packRow(packed.data(), words.data(), n);
        unpackRow(words.data(), packed.data(), n);
        roundToLevels(rounded.data(), n);
        EXPECT_EQ(std::memcmp(rounded.data(), packed.data(), packed.size() * sizeof(float)), 0);
    }
}

TEST(AdjustmentKernels, SharpenGivesItsFormulaExactlyAtEveryWidth) {
    onEveryVectorPath([&] {
        // Widths below a vector step, with a tail, and beyond a run of the
        // planar pass (256 pixels).
        for (int w : {1, 2, 7, 33, 301}) {
            for (float s : {0.4f, -1.5f}) {
                SCOPED_TRACE(std::to_string(w) + " wide, sharpness " + std::to_string(s));
                auto picture = variedPicture(w, 9);
                auto out = run(std::make_shared<SharpenFilter>(s), picture);
                ASSERT_TRUE(out);
                EXPECT_TRUE(samePixels(*out, *sharpenedByHand(*picture, s)));
            }
        }
    });
}

TEST(AdjustmentKernels, PlanarFormsWriteTheirPixelsAndNoOthers) {
    // Counts whose last widest vector step runs past them. Past the count
    // the planes hold pixels out of range, which any write would clamp.
    if (!hasAvx2()) GTEST_SKIP() << "no vector paths on this processor";
    const float outside[4] = {1.3f, -0.2f, 0.05f, 1};
    onEveryVectorPath([&] {
        const std::vector<KernelCase> lifts = {
            {"shadows", [] { return std::make_shared<HighlightShadowFilter>(0.6, 1); }},
            {"highlights", [] { return std::make_shared<HighlightShadowFilter>(0, 0.2); }},
        };
        for (const auto& c : lifts)
            for (int n : {8, 24, 40}) {
                SCOPED_TRACE(c.name + ", " + std::to_string(n) + " pixels");
                const auto kernel = c.make();
                std::vector<float> row = variedRow(n);
                std::vector<float> p[4];
                for (int ch = 0; ch < 4; ++ch) {
                    p[ch].assign(static_cast<size_t>(n) + 16, outside[ch]);
                    for (int i = 0; i < n; ++i) p[ch][static_cast<size_t>(i)] = row[static_cast<size_t>(i) * 4 + ch];
                }
                float* const planes[4] = {p[0].data(), p[1].data(), p[2].data(), p[3].data()};
                kernel->processPlanesClamped(planes, n);
                kernel->processRowClamped(row.data(), n, 0, n, 1);
                for (int ch = 0; ch < 4; ++ch) {
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(p[ch][static_cast<size_t>(i)], row[static_cast<size_t>(i) * 4 + ch]) << "pixel " << i;
                    for (size_t i = static_cast<size_t>(n); i < p[ch].size(); ++i)
                        ASSERT_EQ(p[ch][i], outside[ch]) << "pixel " << i << " past the count";
                }
            }
        // Sharpen's planar rows against its interleaved ones, padded by a
        // pixel on each side.
        const SharpenFilter sharpen(0.4);
        const PointOp& op = sharpen;
        for (int w : {1, 7, 16, 33}) {
            SCOPED_TRACE("sharpen, " + std::to_string(w) + " wide");
            const std::vector<float> varied = variedRow(3 * (w + 2));
            std::vector<float> in[3][3];
            const float* inPlanes[3][3];
            const float* inRows[3];
            for (int k = 0; k < 3; ++k) {
                inRows[k] = &varied[static_cast<size_t>(k) * 4 * static_cast<size_t>(w + 2)];
                for (int ch = 0; ch < 3; ++ch) {
                    in[k][ch].resize(static_cast<size_t>(w) + 2);
                    for (int x = 0; x < w + 2; ++x) in[k][ch][static_cast<size_t>(x)] = inRows[k][4 * x + ch];
                    inPlanes[k][ch] = in[k][ch].data();
                }
            }
            const float* const* planeRows[3] = {inPlanes[0], inPlanes[1], inPlanes[2]};
            std::vector<float> out[3];
            for (auto& o : out) o.assign(static_cast<size_t>(w) + 16, outside[0]);
            float* const outPlanes[3] = {out[0].data(), out[1].data(), out[2].data()};
            op.processAreaPlanes(planeRows, outPlanes, w);
            std::vector<float> expected(inRows[1] + 4, inRows[1] + 4 * (w + 1));
            op.processArea(inRows, expected.data(), 1, w, 3);
            for (int ch = 0; ch < 3; ++ch) {
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(out[ch][static_cast<size_t>(x)], expected[static_cast<size_t>(x) * 4 + ch])
                        << "pixel " << x;
                for (size_t x = static_cast<size_t>(w); x < out[ch].size(); ++x)
                    ASSERT_EQ(out[ch][x], outside[0]) << "pixel " << x << " past the width";
            }
        }
    });
}

// The photo editor's ten adjustments with their settings.
struct Adjustments {
    std::string name;
    double brightness = 0, contrast = 1, sharpness = 0, highlights = 1, shadows = 0, saturation = 1, exposure = 0,
           sepia = 0, warmth = 5000, tint = 0;
};

std::vector<std::shared_ptr<Filter>> tenFilters(const Adjustments& a) {
    return {std::make_shared<BrightnessFilter>(a.brightness), std::make_shared<ContrastFilter>(a.contrast),
            std::make_shared<SharpenFilter>(a.sharpness),     std::make_shared<HighlightShadowFilter>(0, a.highlights),
            std::make_shared<HighlightShadowFilter>(a.shadows, 1), std::make_shared<SaturationFilter>(a.saturation),
            std::make_shared<ExposureFilter>(a.exposure),     std::make_shared<SepiaFilter>(a.sepia),
            std::make_shared<WhiteBalanceFilter>(a.warmth, 0), std::make_shared<WhiteBalanceFilter>(5000, a.tint)};
}

graphics::ImagePtr oneByOne(graphics::ImagePtr picture, const std::vector<std::shared_ptr<Filter>>& filters) {
    for (const auto& f : filters) picture = run(f, picture);
    return picture;
}

const std::vector<Adjustments>& settings() {
    static const std::vector<Adjustments> all = {
        {"every one moved", 0.08, 1.15, 0.4, 0.8, 0.3, 1.2, 0.1, 0.2, 5600, 10},
        {"strong", -0.2, 1.6, -0.4, 0.1, 0.9, 0.4, -0.5, 0.9, 3000, -80},
        {"some neutral", 0.1, 1, 0, 1, 0.5, 1, 0.3, 0, 5000, 30},
        {"colour only", 0, 1, 0, 1, 0, 1.8, 0, 0.5, 7000, 0},
        {"sharpen only", 0, 1, 0.8, 1, 0, 1, 0, 0, 5000, 0},
    };
    return all;
}

TEST(AdjustmentChain, ChainedGivesThePixelsOfTheFiltersOneByOne) {
    // The chain rounds to 8 bits once instead of after each of the ten
    // filters; the gains of the filters after a rounding (contrast 1.6,
    // sharpening) grow the half levels skipped to a few levels at most.
    auto picture = variedPicture(53, 21);
    for (const auto& a : settings()) {
        SCOPED_TRACE(a.name);
        auto chained = throughChain(picture, tenFilters(a));
        auto separate = oneByOne(picture, tenFilters(a));
        ASSERT_TRUE(chained && separate);
        EXPECT_LE(worstDifference(*chained, *separate), 4);
        EXPECT_GT(worstDifference(*chained, *picture), 10) << "the adjustments were applied";
    }
}

// The chain as it ran when every neighbourhood stage (sharpen) wrote a
// picture of its own: the chain cut after each such stage, each piece run
// on the picture the one before wrote.
graphics::ImagePtr cutAtNeighbourhoods(graphics::ImagePtr picture, const std::vector<std::shared_ptr<Filter>>& filters) {
    std::vector<std::shared_ptr<Filter>> piece;
    for (const auto& f : filters) {
        piece.push_back(f);
        const auto* sharpen = dynamic_cast<SharpenFilter*>(f.get());
        if (!sharpen || sharpen->sharpness() == 0) continue;
        picture = throughChain(picture, piece);
        piece.clear();
    }
    return piece.empty() ? picture : throughChain(picture, piece);
}

TEST(AdjustmentChain, SharpenInOnePassGivesThePixelsOfItsOwnPass) {
    onEveryVectorPath([&] {
        // The kernels before a sharpen are read through it and those after it
        // run on its rows, rounded to the levels its own picture held: the
        // same pixels as when it wrote that picture. A second sharpen, and a
        // blend, read a written picture.
        struct ChainCase {
            std::string name;
            std::function<std::vector<std::shared_ptr<Filter>>()> make;
        };
        std::vector<ChainCase> cases;
        for (const auto& a : settings()) cases.push_back({a.name, [a] { return tenFilters(a); }});
        const std::vector<ChainCase> more = {
            {"sharpen first", [] {
                 return std::vector<std::shared_ptr<Filter>>{std::make_shared<SharpenFilter>(1.2),
                                                             std::make_shared<SaturationFilter>(1.7),
                                                             std::make_shared<ExposureFilter>(0.6)};
             }},
            {"sharpen last", [] {
                 return std::vector<std::shared_ptr<Filter>>{std::make_shared<ContrastFilter>(1.5),
                                                             std::make_shared<SepiaFilter>(0.5),
                                                             std::make_shared<SharpenFilter>(-0.6)};
             }},
            {"two sharpens", [] {
                 return std::vector<std::shared_ptr<Filter>>{
                     std::make_shared<BrightnessFilter>(0.1), std::make_shared<SharpenFilter>(0.7),
                     std::make_shared<HighlightShadowFilter>(0.6, 0.3), std::make_shared<SharpenFilter>(0.5),
                     std::make_shared<WhiteBalanceFilter>(3000, 40)};
             }},
        };
        cases.insert(cases.end(), more.begin(), more.end());
        // Opaque rows take the level tables; the varied picture's rows each
        // have a transparent pixel, and some are half transparent.
        const std::pair<std::string, graphics::ImagePtr> pictures[] = {
            {"opaque", pictureOf(53, 21, [](int x, int y) {
                 const double grain =
                     ((static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) >> 8) % 41 / 400.0;
                 return graphics::Color::rgba(0.1 + 0.8 * x / 53 + grain, 0.9 - 0.7 * y / 21, 0.3 + grain * 4, 1);
             })},
            {"varied", variedPicture(53, 21)},
            // Rows longer than a run of the planar pass; the lower rows end in
            // half-transparent pixels past the first run, the upper ones are
            // opaque to the end, whose last pixels are no whole vector step.
            {"wide camera frame", cameraFrame(300, 12)},
        };
        for (const auto& [kind, picture] : pictures) {
            for (const auto& c : cases) {
                SCOPED_TRACE(c.name + ", " + kind);
                auto chained = throughChain(picture, c.make());
                auto cut = cutAtNeighbourhoods(picture, c.make());
                ASSERT_TRUE(chained && cut);
                EXPECT_TRUE(samePixels(*chained, *cut)) << "worst difference " << worstDifference(*chained, *cut);
            }
        }
    });
}

TEST(AdjustmentChain, NeutralFiltersLeaveEveryPixelAsItWas) {
    auto picture = variedPicture(53, 21);
    auto out = throughChain(picture, tenFilters({"all neutral"}));
    ASSERT_TRUE(out);
    EXPECT_TRUE(samePixels(*out, *picture));
    // Neutral filters among moved ones: the same pixels as the chain of the
    // moved ones alone.
    for (const auto& a : settings()) {
        SCOPED_TRACE(a.name);
        const auto all = tenFilters(a), kept = tenFilters(a), neutral = tenFilters({"neutral"});
        std::vector<std::shared_ptr<Filter>> moved;
        for (size_t i = 0; i < kept.size(); ++i)
            if (!samePixels(*run(neutral[i], picture), *run(tenFilters(a)[i], picture))) moved.push_back(kept[i]);
        auto full = throughChain(picture, all);
        auto only = throughChain(picture, moved);
        ASSERT_TRUE(full && only);
        EXPECT_TRUE(samePixels(*full, *only));
    }
}

}  // namespace
