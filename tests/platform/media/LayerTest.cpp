/*
 * Checks layer animations as functions of movie time, then a whole layer tree as pixels. The
 * animation tests ask for values at chosen times and draw nothing. The renderer test builds one
 * tree of a video layer, a fading sticker and a masked square, and draws it into the same bitmap
 * at several times. It then samples single pixels, with y counted down from the top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/media/LayerAnimation.h"
#include "platform/media/LayerRenderer.h"

using namespace media;

namespace {

graphics::ImagePtr solid(int w, int h, graphics::Color c) { return graphics::Image::filled(w, h, c); }

// Channels are rounded to 0..255 and may be off by 8 either way, so 120..136 passes for 128. Alpha
// is not compared.
bool is(const graphics::Image& img, int x, int y, int r, int g, int b) {
    auto c = img.colorAt(x, y);
    return std::abs(int(std::lround(c.r * 255)) - r) <= 8 && std::abs(int(std::lround(c.g * 255)) - g) <= 8 &&
           std::abs(int(std::lround(c.b * 255)) - b) <= 8;
}

}  // namespace

TEST(LayerAnimationTest, BasicAnimationsRunFromMovieTimeZeroAndRevert) {
    auto fade = LayerAnimation::basic("opacity", 1, 0, BeginTimeAtZero, 2);
    struct Case { double t; std::optional<double> v; };
    // The fade covers 2 s, so at 1.5 it has run three quarters: 1 - 1.5 / 2 = 0.25. Before the
    // start and after the end there is no value at all, which differs from a value of 0.
    const Case cases[] = {{-0.5, std::nullopt}, {0, 1.0}, {1, 0.5}, {1.5, 0.25}, {2.5, std::nullopt}};
    for (const auto& c : cases) {
        auto v = fade.valueAt(c.t);
        ASSERT_EQ(v.has_value(), c.v.has_value()) << c.t;
        if (v) {
            EXPECT_NEAR(*v, *c.v, 1e-9) << c.t;
        }
    }
    fade.fillsForwards = true;
    EXPECT_NEAR(*fade.valueAt(10), 0.0, 1e-9);

    auto easeIn = LayerAnimation::basic("transform.scale", 0.8, 1, 0, 0.5);
    easeIn.timing = TimingFunction::EaseIn;
    // A linear run would be exactly 0.8 + 0.2 * 0.5 = 0.9 at half time, so a strictly smaller
    // value tells the curve from a straight line.
    EXPECT_LT(*easeIn.valueAt(0.25), 0.9) << "ease-in is slow at first";
}

TEST(LayerAnimationTest, AnimatedPictureFramesLoopByTheirDelays) {
    auto gif = graphics::Image::animated({solid(2, 2, graphics::Color::rgba(1, 0, 0)), solid(2, 2, graphics::Color::rgba(0, 1, 0)),
                                          solid(2, 2, graphics::Color::rgba(0, 0, 1))},
                                         {0.1, 0.3, 0.1});
    auto a = LayerAnimation::animatedContents(*gif);
    EXPECT_NEAR(a.duration, 0.5, 1e-9);
    struct Case { double t; size_t frame; };
    // The delays put the frame starts at 0, 0.1 and 0.4 in a loop of 0.5 s. Time 0.55 wraps to
    // 0.05 (frame 0) and 1.2 wraps to 0.2 (frame 1).
    const Case cases[] = {{0, 0}, {0.05, 0}, {0.1, 1}, {0.35, 1}, {0.45, 2}, {0.55, 0}, {1.2, 1}};
    for (const auto& c : cases) EXPECT_EQ(a.contentsAt(c.t), gif->frames()[c.frame]) << c.t;
}

TEST(LayerRendererTest, FlippedTreeWithVideoCornerRadiusMaskAndFade) {
    const int W = 80, H = 60;
    auto video = solid(W, H, graphics::Color::rgba(0, 0, 1));
    auto parent = Layer::create();
    parent->setFrame({0, 0, W, H});
    parent->geometryFlipped = true;
    // The video shown in the right half, its top-left quarter only.
    auto videoLayer = Layer::create();
    videoLayer->setFrame({40, 0, 40, 30});
    videoLayer->contentsGravity = ContentsGravity::TopLeft;
    // Without clipping, the 80 x 60 picture would spill out of the 40 x 30 layer and turn the
    // probe at (60, 45) blue.
    videoLayer->masksToBounds = true;
    parent->addSublayer(videoLayer);
    // A red sticker at the top-left, rounded, fading in over 1 s.
    auto sticker = Layer::create();
    sticker->setFrame({0, 0, 20, 20});
    sticker->contents = solid(4, 4, graphics::Color::rgba(1, 0, 0));
    sticker->cornerRadius = 10;
    sticker->masksToBounds = true;
    sticker->addAnimation(LayerAnimation::basic("opacity", 0, 1, BeginTimeAtZero, 1), "opacityIn");
    parent->addSublayer(sticker);
    // A green square masked to its left half.
    auto masked = Layer::create();
    masked->setFrame({0, 40, 20, 20});
    masked->backgroundColor = graphics::Color::rgba(0, 1, 0);
    auto mask = Layer::create();
    mask->setFrame({0, 0, 10, 20});
    mask->backgroundColor = graphics::Color::black();
    masked->mask = mask;
    parent->addSublayer(masked);
    auto tool = AnimationTool::postProcessing(videoLayer, parent);

    auto out = graphics::Image::create(W, H);
    LayerRenderer::render(*tool, video, 1.5, *out);
    EXPECT_TRUE(is(*out, 60, 10, 0, 0, 255)) << "video in the top-right quarter";
    EXPECT_TRUE(is(*out, 60, 45, 0, 0, 0)) << "outside the video layer's bounds";
    EXPECT_TRUE(is(*out, 10, 10, 255, 0, 0)) << "sticker at the top-left (flipped geometry)";
    EXPECT_TRUE(is(*out, 1, 1, 0, 0, 0)) << "rounded corner cut away";
    EXPECT_TRUE(is(*out, 5, 50, 0, 255, 0)) << "mask keeps the left half";
    EXPECT_TRUE(is(*out, 15, 50, 0, 0, 0)) << "mask hides the right half";

    // The red of the previous render is still in the bitmap. Half-faded red drawn over it would
    // stay at 255, so 128 also shows that each render starts afresh.
    LayerRenderer::render(*tool, video, 0.5, *out);
    EXPECT_TRUE(is(*out, 10, 10, 128, 0, 0)) << "half faded in";

    // Unflipped, the same frame lies at the bottom-left.
    parent->geometryFlipped = false;
    LayerRenderer::render(*tool, video, 1.5, *out);
    EXPECT_TRUE(is(*out, 10, 50, 255, 0, 0));
    EXPECT_TRUE(is(*out, 60, 50, 0, 0, 255)) << "video layer now at the bottom-right, picture upright";
}
