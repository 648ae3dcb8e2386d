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
