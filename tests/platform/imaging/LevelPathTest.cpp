#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/imaging/BlendFilter.h"
#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/InvertFilter.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/WhiteBalanceFilter.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;

namespace {

using Kernels = std::vector<std::shared_ptr<PointFilter>>;

// The float pass the chain replaces: every row unpacked, each kernel run
// and clamped, packed once.
graphics::ImagePtr floatPass(const graphics::Image& in, const Kernels& kernels) {
    const int w = in.pixelWidth(), h = in.pixelHeight();
    auto out = graphics::Image::create(w, h);
    std::vector<float> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        unpackRow(in.row(y), row.data(), w);
        for (const auto& k : kernels) {
            k->processRow(row.data(), w, y, w, h);
            clampRow(row.data(), 4 * w);
        }
        packRow(row.data(), out->row(y), w);
    }
    out->markDirty();
    return out;
}

// Every red, green and blue level on opaque pixels with the channels
// apart, then the translucent band and clear column of variedPicture
// (its last `mixedRows` rows).
graphics::ImagePtr levelsPicture(int w = 256, int h = 20, int mixedRows = 12) {
    auto varied = variedPicture(w, mixedRows);
    auto img = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (uint32_t x = 0; x < static_cast<uint32_t>(w); ++x) {
            const uint32_t v = (x + static_cast<uint32_t>(y) * 3) & 0xff;
            img->row(y)[x] = y < h - mixedRows ? 0xff000000u | v << 16 | ((v * 7 + y * 31) & 0xff) << 8 | (255 - v)
                                               : varied->row(y - (h - mixedRows))[x];
        }
    img->markDirty();
    return img;
}

TEST(LevelPaths, KernelRunsGiveTheLevelsOfTheFloatPass) {
    // Channel-wise runs go through level tables on opaque rows; runs with
    // a kernel that mixes channels, and rows with translucent pixels, stay
    // in floats. Either way the levels are the float pass's exactly.
    struct Case {
        const char* name;
        std::function<Kernels()> make;
    };
    const Case cases[] = {
        {"brightness", [] { return Kernels{std::make_shared<BrightnessFilter>(0.07)}; }},
        {"brightness, contrast",
         [] { return Kernels{std::make_shared<BrightnessFilter>(-0.12), std::make_shared<ContrastFilter>(1.35)}; }},
        {"exposure, invert, warmth",
         [] {
             return Kernels{std::make_shared<ExposureFilter>(0.4), std::make_shared<InvertFilter>(),
                            std::make_shared<WhiteBalanceFilter>(6500, 0)};
         }},
        {"warmth with tint (mixes channels)", [] { return Kernels{std::make_shared<WhiteBalanceFilter>(6500, 30)}; }},
        {"contrast, saturation (mixes channels)",
         [] { return Kernels{std::make_shared<ContrastFilter>(0.8), std::make_shared<SaturationFilter>(1.4)}; }},
    };
    auto picture = levelsPicture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto kernels = c.make();
        auto got = throughChain(picture, kernels);
        ASSERT_TRUE(got);
        auto want = floatPass(*picture, kernels);
        EXPECT_EQ(worstDifference(*got, *want), 0);
        EXPECT_GT(worstDifference(*got, *picture), 10) << "the kernels ran";
    }
}

// A source picture whose levels cross the backdrop's; its last rows are
// translucent.
graphics::ImagePtr crossingPicture(int w, int h) {
    auto img = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (uint32_t x = 0; x < static_cast<uint32_t>(w); ++x) {
            const uint32_t v = (x * 13 + static_cast<uint32_t>(y) * 57) & 0xff;
            const uint32_t opaque = 0xff000000u | v << 16 | (255 - v) << 8 | ((v + 128) & 0xff);
            img->row(y)[x] = y < h - 4 ? opaque : graphics::Color::rgba(v / 255.0, 0.5, 0.25, 0.6).premultipliedPixel();
        }
    img->markDirty();
    return img;
}

// The blend of two pictures by the one-pixel float kernel, the backdrop
// first run through `kernels` in floats.
graphics::ImagePtr floatBlend(const graphics::Image& backdrop, const graphics::Image& source, BlendMode mode,
                              const Kernels& kernels) {
    const int w = backdrop.pixelWidth(), h = backdrop.pixelHeight();
    auto out = graphics::Image::create(w, h);
    std::vector<float> b(static_cast<size_t>(w) * 4), s(b.size());
    for (int y = 0; y < h; ++y) {
        unpackRow(backdrop.row(y), b.data(), w);
        for (const auto& k : kernels) {
            k->processRow(b.data(), w, y, w, h);
            clampRow(b.data(), 4 * w);
        }
        unpackRow(source.row(y), s.data(), w);
        for (int x = 0; x < w; ++x) BlendFilter::blendPixel(mode, 0.5f, &b[4 * x], &s[4 * x], &b[4 * x]);
        packRow(b.data(), out->row(y), w);
    }
    out->markDirty();
    return out;
}

graphics::ImagePtr blended(const graphics::ImagePtr& backdrop, const graphics::ImagePtr& source, BlendMode mode,
                           const Kernels& kernels) {
    auto blend = std::make_shared<BlendFilter>(mode);
    auto top = PictureSource::make(source);
    top->addTarget(blend, 1);
    top->processImage();
    auto base = PictureSource::make(backdrop);
    Output* last = base.get();
    for (const auto& k : kernels) {
        last->addTarget(k);
        last = k.get();
    }
    last->addTarget(blend, 0);
    blend->useNextFrameForImageCapture();
    base->processImage();
    return blend->imageFromCurrentFramebuffer();
}

TEST(LevelPaths, EveryBlendModeGivesTheLevelsOfTheFloatKernel) {
    // Small pictures and big ones (where channel-wise kernels pending on
    // the backdrop are folded into the blend's tables).
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{256, 20}, Size{512, 512}}) {
        auto backdrop = levelsPicture(size.w, size.h), source = crossingPicture(size.w, size.h);
        for (int m = 0; m <= static_cast<int>(BlendMode::Luminosity); ++m) {
            const auto mode = static_cast<BlendMode>(m);
            SCOPED_TRACE(testing::Message() << "mode " << m << ", width " << size.w);
            auto plain = blended(backdrop, source, mode, {});
            ASSERT_TRUE(plain);
            EXPECT_EQ(worstDifference(*plain, *floatBlend(*backdrop, *source, mode, {})), 0);
            // Channel-wise kernels on the backdrop: the float pass's levels,
            // or within one where the backdrop is rounded first.
            Kernels kernels{std::make_shared<BrightnessFilter>(0.05), std::make_shared<ContrastFilter>(1.1)};
            auto adjusted = blended(backdrop, source, mode, kernels);
            ASSERT_TRUE(adjusted);
            EXPECT_LE(worstDifference(*adjusted, *floatBlend(*backdrop, *source, mode, kernels)), size.w > 256 ? 0 : 1);
            // A kernel that mixes channels.
            Kernels mixing{std::make_shared<SaturationFilter>(1.3)};
            auto saturated = blended(backdrop, source, mode, mixing);
            ASSERT_TRUE(saturated);
            EXPECT_LE(worstDifference(*saturated, *floatBlend(*backdrop, *source, mode, mixing)), 1);
        }
    }
}

}  // namespace
