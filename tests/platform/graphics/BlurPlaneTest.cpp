#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/graphics/Blur.h"

namespace graphics {
namespace {

// A one-byte plane is blurred by its own path (its rows through its
// transpose); a four-byte picture by the row-by-row one. The same bytes in
// every channel of a picture must come out as the plane does, byte for byte.
TEST(BlurPlaneTest, APlaneBlursAsEachChannelOfAPictureDoes) {
    const struct Case {
        int width, height, padding;
        double sigma;
        BlurEdges edges;
    } cases[] = {
        {1, 1, 0, 2, BlurEdges::Transparent},
        {37, 5, 3, 0.8, BlurEdges::Transparent},
        {123, 77, 5, 7.5, BlurEdges::Transparent},
        {123, 77, 5, 7.5, BlurEdges::Extend},
        {64, 300, 0, 40, BlurEdges::Extend},
        {1500, 1400, 12, 3, BlurEdges::Transparent},  // large enough to be shared among threads
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " sigma " << c.sigma);
        const int stride = c.width + c.padding;
        std::vector<uint8_t> plane(static_cast<size_t>(stride) * c.height);
        for (auto& v : plane) v = random() % 4 == 0 ? 255 : static_cast<uint8_t>(random() % 90);
        std::vector<uint8_t> picture(4 * plane.size());
        for (size_t i = 0; i < plane.size(); ++i)
            for (int ch = 0; ch < 4; ++ch) picture[4 * i + ch] = plane[i];
        const std::vector<uint8_t> original = plane;

        Blur::gaussian(plane.data(), c.width, c.height, stride, 1, c.sigma, c.edges);
        Blur::gaussian(picture.data(), c.width, c.height, 4 * stride, 4, c.sigma, c.edges);

        int differing = 0, changed = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const size_t i = static_cast<size_t>(y) * stride + x;
                for (int ch = 0; ch < 4; ++ch) differing += picture[4 * i + ch] != plane[i];
                changed += plane[i] != original[i];
            }
            // The padding between rows is left alone.
            for (int x = c.width; x < stride; ++x) {
                const size_t i = static_cast<size_t>(y) * stride + x;
                EXPECT_EQ(plane[i], original[i]) << "padding at " << x << "," << y;
            }
        }
        EXPECT_EQ(differing, 0);
        if (c.width * c.height > 1) EXPECT_GT(changed, 0);
    }
}

}  // namespace
}  // namespace graphics
