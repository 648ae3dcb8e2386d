// The resize stage: pictures come out at its size, averaged when shrunk,
// and a chain behind it works on the smaller picture.

#include <gtest/gtest.h>

#include "platform/graphics/Context.h"
#include "platform/imaging/GaussianBlurFilter.h"
#include "platform/imaging/ResizeFilter.h"
#include "platform/imaging/StillFilter.h"

namespace imaging {
namespace {

// Left half black, right half white.
graphics::ImagePtr halves(int w, int h) {
    auto context = graphics::Context::create({double(w), double(h)}, 1, true);
    context->setFillColor(graphics::Color::black());
    context->fillRect({0, 0, double(w), double(h)});
    context->setFillColor(graphics::Color::whiteColor());
    context->fillRect({w / 2.0, 0, w / 2.0, double(h)});
    return context->makeImage();
}

TEST(ResizeFilterTest, ShrinksToItsSizeKeepingWhatIsWhere) {
    struct Case { int w, h; } sizes[] = {{16, 8}, {5, 3}, {64, 32}};
    for (auto [w, h] : sizes) {
        auto out = filterStill(std::make_shared<ResizeFilter>(w, h), halves(64, 32));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->pixelWidth(), w);
        EXPECT_EQ(out->pixelHeight(), h);
        EXPECT_LT(out->colorAt(0, h / 2).r, 0.1) << w;
        EXPECT_GT(out->colorAt(w - 1, h / 2).r, 0.9) << w;
    }
}

// Blocks of kx x ky pixels, each block a colour of its own.
graphics::ImagePtr blocks(int w, int h, int kx, int ky) {
    auto img = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t bx = static_cast<uint32_t>(x / kx), by = static_cast<uint32_t>(y / ky);
            img->row(y)[x] = 0xff000000u | (bx * 37 & 0xff) << 16 | (by * 53 & 0xff) << 8 | ((bx + by) * 29 & 0xff);
        }
    img->markDirty();
    return img;
}

TEST(ResizeFilterTest, AWholeNumberShrinkAveragesEachBlockAlone) {
    // Each output pixel comes from its own block only: a neighbour's colour
    // must not bleed in, as it would through a wider resampling filter.
    struct Case { int w, h, kx, ky; } cases[] = {{96, 48, 2, 2}, {96, 48, 3, 1}, {96, 48, 4, 4}, {60, 90, 5, 6}};
    for (auto c : cases) {
        auto out = filterStill(std::make_shared<ResizeFilter>(c.w / c.kx, c.h / c.ky), blocks(c.w, c.h, c.kx, c.ky));
        ASSERT_TRUE(out);
        auto in = blocks(c.w, c.h, c.kx, c.ky);
        int wrong = 0;
        for (int y = 0; y < out->pixelHeight(); ++y)
            for (int x = 0; x < out->pixelWidth(); ++x) wrong += out->row(y)[x] != in->row(y * c.ky)[x * c.kx];
        EXPECT_EQ(wrong, 0) << c.kx << "x" << c.ky;
    }
    // Single-pixel black and white squares halve to an even grey: averaged,
    // not sampled.
    auto checker = graphics::Image::create(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) checker->row(y)[x] = (x + y) % 2 ? 0xffffffffu : 0xff000000u;
    checker->markDirty();
    auto grey = filterStill(std::make_shared<ResizeFilter>(16, 16), checker);
    ASSERT_TRUE(grey);
    for (auto [x, y] : {std::pair{0, 0}, {7, 9}, {15, 15}}) {
        auto c = grey->colorAt(x, y);
        EXPECT_NEAR(c.r, 0.5, 0.01);
        EXPECT_NEAR(c.b, 0.5, 0.01);
        EXPECT_NEAR(c.a, 1.0, 0.001);
    }
}

TEST(ResizeFilterTest, AChainBehindItWorksOnTheSmallPicture) {
    auto resize = std::make_shared<ResizeFilter>(16, 8);
    auto blur = std::make_shared<GaussianBlurFilter>(1, 1);
    resize->addTarget(blur);
    auto out = filterStillThrough(resize, *blur, halves(64, 32));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth(), 16);
    double edge = out->colorAt(8, 4).r;
    EXPECT_GT(edge, 0.3);  // softened across the middle
    EXPECT_LT(edge, 0.9);
}

}  // namespace
}  // namespace imaging
