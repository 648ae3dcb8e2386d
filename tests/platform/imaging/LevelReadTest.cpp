#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/Frame.h"
#include "platform/imaging/HighlightShadowFilter.h"
#include "platform/imaging/InvertFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;

namespace {

using Ops = std::vector<std::shared_ptr<const PointOp>>;

uint32_t bitsOf(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Runs of channel-wise kernels whose level tables differ in every byte
// of their floats, some clamping whole ranges of levels to 0 or 1.
std::vector<std::pair<std::string, Ops>> tableCases() {
    return {
        {"brightness and contrast of the preview",
         {std::make_shared<BrightnessFilter>(0.08), std::make_shared<ContrastFilter>(1.15)}},
        {"dark and steep", {std::make_shared<BrightnessFilter>(-0.3), std::make_shared<ContrastFilter>(2.5)}},
        {"exposure and invert", {std::make_shared<ExposureFilter>(0.7), std::make_shared<InvertFilter>()}},
    };
}

// Planes of `count` pixels with `guard` floats past the end of each,
// all holding a value no lookup gives.
struct Planes {
    static constexpr int guard = 80;
    explicit Planes(int count) : store(4, std::vector<float>(static_cast<size_t>(count + guard), -7.f)) {
        for (int c = 0; c < 4; ++c) ptr[c] = store[static_cast<size_t>(c)].data();
    }
    std::vector<std::vector<float>> store;
    float* ptr[4];
};

TEST(LevelReads, TheProcessorsWithBytePermutesLookLevelsUpWithThem) {
#if defined(VELTA_IMAGING_AVX2)
    if (!__builtin_cpu_supports("avx512vbmi") || !__builtin_cpu_supports("avx512bw"))
        GTEST_SKIP() << "the processor has no AVX-512 VBMI";
    EXPECT_TRUE(ChannelLevels::readsWithBytePermutes());
#else
    GTEST_SKIP() << "not an x86-64 build";
#endif
}

TEST(LevelReads, OpaqueRowsGiveTheTablesFloatsForEveryLevelOfEachChannel) {
    // On every vector path the processor has.
    onEveryVectorPath([&] {
        // Every level of each channel at every place of a 64-pixel step (the
        // levels walk the row at different paces per channel), at widths
        // below, at and past one step, and with tails of every kind.
        SCOPED_TRACE(ChannelLevels::readsWithBytePermutes() ? "byte permutes" : "one level at a time");
        for (const auto& [name, ops] : tableCases()) {
            SCOPED_TRACE(name);
            const auto levels = ChannelLevels::of(ops);
            ASSERT_TRUE(levels);
            for (int w : {1, 15, 16, 17, 63, 64, 65, 127, 200, 256, 301}) {
                SCOPED_TRACE(std::to_string(w) + " wide");
                std::vector<uint32_t> words(static_cast<size_t>(w));
                for (int start = 0; start < 256; start += w < 64 ? 1 : 37) {
                    for (int x = 0; x < w; ++x) {
                        const uint32_t v = static_cast<uint32_t>(start + x);
                        words[static_cast<size_t>(x)] = 0xff000000u | (v & 0xff) << 16 | ((v * 7 + 3) & 0xff) << 8 | ((255 - 3 * v) & 0xff);
                    }
                    Planes planes(w);
                    ASSERT_TRUE(levels->readOpaquePlanes(words.data(), planes.ptr, w));
                    for (int x = 0; x < w; ++x) {
                        const uint32_t p = words[static_cast<size_t>(x)];
                        const uint32_t level[3] = {p >> 16 & 0xff, p >> 8 & 0xff, p & 0xff};
                        for (int c = 0; c < 3; ++c)
                            ASSERT_EQ(bitsOf(planes.ptr[c][x]), bitsOf(levels->rgba[4 * level[c] + static_cast<uint32_t>(c)]))
                                << "channel " << c << ", pixel " << x << ", level " << level[c];
                        ASSERT_EQ(bitsOf(planes.ptr[3][x]), bitsOf(levels->rgba[3])) << "alpha of pixel " << x;
                    }
                    for (int c = 0; c < 4; ++c)
                        for (int x = w; x < w + Planes::guard; ++x)
                            ASSERT_EQ(planes.ptr[c][x], -7.f) << "plane " << c << " written past the row at " << x;
                }
            }
        }
    });
}

TEST(LevelReads, ARowWithAPixelThatIsNotOpaqueIsRefused) {
    // On every vector path the processor has.
    onEveryVectorPath([&] {
        const auto levels = ChannelLevels::of(tableCases().front().second);
        ASSERT_TRUE(levels);
        const int w = 150;
        for (uint32_t odd : {0xfeffffffu, 0x80404040u, 0x00000000u}) {
            for (int at : {0, 1, 15, 16, 63, 64, 100, 127, 128, 143, 144, 149}) {
                SCOPED_TRACE("word " + std::to_string(odd) + " at " + std::to_string(at));
                std::vector<uint32_t> words(static_cast<size_t>(w), 0xff336699u);
                words[static_cast<size_t>(at)] = odd;
                Planes planes(w);
                EXPECT_FALSE(levels->readOpaquePlanes(words.data(), planes.ptr, w));
                EXPECT_FALSE(levels->readOpaquePlanes(words.data(), planes.ptr, at + 1));
                EXPECT_TRUE(levels->readOpaquePlanes(words.data(), planes.ptr, at)) << "the pixels before it are opaque";
            }
        }
    });
}

TEST(LevelReads, PlanesHoldWhatReadingTheRowGivesOnEveryKindOfRow) {
    // On every vector path the processor has.
    onEveryVectorPath([&] {
        // Opaque rows go through the tables, the others through the float
        // pass; the last rows of the varied picture are half transparent and
        // each of its rows ends in a clear pixel, and the rows below have a
        // translucent pixel where a 64-pixel step starts or ends.
        if (!hasAvx2()) GTEST_SKIP() << "planes are read only where the processor runs the AVX2 paths";
        const int w = 203, h = 14;
        auto varied = variedPicture(w, 6);
        auto picture = pictureOf(w, h, [&](int x, int y) {
            const double a = (y == 8 && x == 0) || (y == 9 && x == 63) || (y == 10 && x == 64) || (y == 11 && x == 202) ? 0.6 : 1;
            return graphics::Color::rgba((x % 97) / 96.0, (y * 17 % 31) / 30.0, ((x * 5 + y) % 256) / 255.0, a);
        });
        for (int x = 0; x < w; ++x) {
            picture->row(12)[x] = varied->row(0)[x];
            picture->row(13)[x] = varied->row(5)[x];
        }
        picture->markDirty();
        for (const auto& [name, ops] : tableCases()) {
            SCOPED_TRACE(name);
            const RowReader reader(*picture, ops);
            ASSERT_TRUE(reader.levels());
            std::vector<float> rgba(static_cast<size_t>(w) * 4), scratch;
            for (int y = 0; y < h; ++y) {
                SCOPED_TRACE("row " + std::to_string(y));
                reader.read(y, rgba.data());
                Planes planes(w);
                const bool allOpaque = reader.readPlanes(y, planes.ptr, scratch);
                bool alphasOne = true;
                for (int x = 0; x < w; ++x) alphasOne = alphasOne && rgba[static_cast<size_t>(4 * x + 3)] == 1.f;
                EXPECT_EQ(allOpaque, alphasOne);
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 4; ++c)
                        ASSERT_EQ(bitsOf(planes.ptr[c][x]), bitsOf(rgba[static_cast<size_t>(4 * x + c)]))
                            << "channel " << c << " of pixel " << x;
            }
        }
    });
}

// Opaque rows and rows with a translucent pixel taking turns, in bands
// of one, two and three rows, over widths with and without a tail past
// the last 8-pixel step and past a 256-pixel run.
graphics::ImagePtr opaqueAndTranslucentRows(int w, int h) {
    return pictureOf(w, h, [&](int x, int y) {
        const uint32_t hsh = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
        const double grain = (hsh >> 8) % 61 / 300.0;
        const bool translucentRow = y % 6 == 1 || y % 6 == 3 || y % 6 == 4;
        const double a = translucentRow && x == (y * 37) % w ? 0.4 : 1;
        return graphics::Color::rgba(0.05 + 0.7 * x / w + grain, 0.95 - 0.8 * y / h + grain / 2, 0.5 - grain, a);
    });
}

TEST(AreaPlanes, SharpenAloneGivesItsFormulaOnOpaqueRows) {
    // On every vector path the processor has.
    onEveryVectorPath([&] {
        // Opaque rows are packed with an alpha of 255 without reading it.
        for (int w : {8, 13, 256, 270, 301}) {
            for (float s : {0.4f, -1.5f, 3.f}) {
                SCOPED_TRACE(std::to_string(w) + " wide, sharpness " + std::to_string(s));
                auto picture = opaqueAndTranslucentRows(w, 13);
                auto out = throughChain(picture, {std::make_shared<SharpenFilter>(s)});
                ASSERT_TRUE(out);
                EXPECT_TRUE(samePixels(*out, *sharpenedByHand(*picture, s)))
                    << "worst difference " << worstDifference(*out, *sharpenedByHand(*picture, s));
            }
        }
    });
}

TEST(AreaPlanes, KernelsAfterSharpenSeeItsRoundedLevelsOnOpaqueAndTranslucentRows) {
    // On every vector path the processor has.
    onEveryVectorPath([&] {
        // The kernels after the sharpen in one pass give the pixels they give
        // on the picture the sharpen wrote, whichever kind of row came before.
        const auto after = [] {
            return std::vector<std::shared_ptr<Filter>>{std::make_shared<HighlightShadowFilter>(0.3, 0.7),
                                                        std::make_shared<SaturationFilter>(1.6),
                                                        std::make_shared<ExposureFilter>(-0.2)};
        };
        for (int w : {8, 13, 270, 301}) {
            SCOPED_TRACE(std::to_string(w) + " wide");
            auto picture = opaqueAndTranslucentRows(w, 13);
            std::vector<std::shared_ptr<Filter>> onePass = {std::make_shared<BrightnessFilter>(0.05),
                                                            std::make_shared<SharpenFilter>(0.9)};
            for (const auto& f : after()) onePass.push_back(f);
            auto fused = throughChain(picture, onePass);
            auto sharpened = throughChain(picture, {std::make_shared<BrightnessFilter>(0.05), std::make_shared<SharpenFilter>(0.9)});
            ASSERT_TRUE(fused && sharpened);
            auto apart = throughChain(sharpened, after());
            ASSERT_TRUE(apart);
            EXPECT_TRUE(samePixels(*fused, *apart)) << "worst difference " << worstDifference(*fused, *apart);
        }
    });
}

}  // namespace
