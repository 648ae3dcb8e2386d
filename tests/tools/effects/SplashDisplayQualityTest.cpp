#include "tools/effects/SplashDisplayQuality.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

TEST(SplashDisplayQualityTest, BilinearOnlyWherePicturesAreDrawnAtUnderHalfTheirDensity) {
    using Q = graphics::InterpolationQuality;
    struct Case { double contextScale, zoom, pictureScale; Q expected; };
    const Case cases[] = {
        {3, 0.0975, 1.414, Q::Low},    // a 4000 px photo at the minimum zoom of a phone
        {3, 0.29, 1.414, Q::Medium},   // zoomed in three times: 0.6 device pixels per picture pixel
        {1, 1, 1, Q::Medium},          // drawn at its own size
        {1, 0.49, 1, Q::Low},
        {2, 0.25, 1, Q::Medium},       // exactly half: still smooth
        {1, 1, 0, Q::Medium},          // no density: left as it was
    };
    for (const auto& c : cases) {
        auto context = graphics::Context::create({10, 10}, c.contextScale, false);
        ASSERT_TRUE(context);
        context->scaleBy(c.zoom, c.zoom);
        chooseSplashInterpolation(*context, c.pictureScale);
        EXPECT_EQ(context->interpolationQuality(), c.expected) << c.contextScale << " " << c.zoom << " " << c.pictureScale;
    }
}

}  // namespace
}  // namespace velta
