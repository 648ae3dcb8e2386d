// The blurred copy's blur keeps its radius in pixels of the clip at its own
// size: frames composed smaller for the clip's view come out blurred in
// proportion, so the copy looks the same over the canvas.

#include <gtest/gtest.h>

#include <cmath>

#include "editors/video/BlurredClipChain.h"
#include "platform/imaging/StillFilter.h"

namespace velta {
namespace {

// Black on the left half, white on the right, opaque.
graphics::ImagePtr edgePicture(int width, int height) {
    auto picture = graphics::Image::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture->row(y)[x] = x < width / 2 ? 0xFF000000u : 0xFFFFFFFFu;
    picture->markDirty();
    return picture;
}

// How far right of the edge the middle row reaches 84% white (one sigma of
// a Gaussian edge), in pixels, between pixel centres.
double spread(const graphics::Image& picture) {
    const uint32_t* row = picture.row(picture.pixelHeight() / 2);
    const int w = picture.pixelWidth();
    const double level = 0.8413 * 255;
    double previous = double(row[w / 2 - 1] & 0xFF);
    for (int x = w / 2; x < w; ++x) {
        const double value = double(row[x] & 0xFF);
        if (value >= level) return x - 1 + (level - previous) / (value - previous) + 0.5 - w / 2.0;
        previous = value;
    }
    return w;
}

struct SpreadCase {
    const char* what;
    int frameWidth;
    foundation::Size clipSize;
    double radius, changedRadius;  // changedRadius 0: unchanged
    double sigma;                  // expected, in the frame's pixels
};

TEST(BlurredClipChainTest, TheBlurFollowsTheFramesSizeAgainstTheClips) {
    const SpreadCase cases[] = {
        {"frames at the clip's size", 800, {800, 64}, 8, 0, 24},
        {"frames at half the clip's size", 400, {800, 64}, 8, 0, 12},
        {"frames at a quarter, the clip turned", 200, {64, 800}, 8, 0, 6},
        {"a radius changed while running", 400, {800, 64}, 8, 16, 24},
        {"no clip size: the frame's own pixels", 400, {0, 0}, 8, 0, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto blur = std::make_shared<ClipBlurFilter>(c.radius, BlurredClipChain::kTexelSpacing, c.clipSize);
        if (c.changedRadius > 0) blur->setClipRadius(c.changedRadius);
        auto out = imaging::filterStill(blur, edgePicture(c.frameWidth, c.frameWidth * 64 / 800));
        ASSERT_TRUE(out);
        ASSERT_EQ(out->pixelWidth(), c.frameWidth);
        EXPECT_NEAR(spread(*out), c.sigma, 0.12 * c.sigma + 0.5);
    }
}

}  // namespace
}  // namespace velta
