/*
 * Turns each still into a looping picture by redrawing it twelve times on its own canvas, with
 * position, angle and size all derived from one phase, so they stay in step with each other.
 */
#include "resources/packs/AnimatedStickers.h"

#include <cmath>

#include "resources/packs/Pictures.h"

namespace packs {

namespace {

constexpr double kSwell = 0.08;    // scale goes 1 - kSwell .. 1
constexpr double kRock = 0.16;     // radians either way
constexpr double kBob = 0.05;      // of the side, up and down

graphics::ImagePtr frame(const graphics::Image& still, double phase) {
    const int w = still.pixelWidth(), h = still.pixelHeight();
    const double turn = 2 * M_PI * phase;
    // Phase 0 gives 0.92 and phase 0.5 gives 1, before the fixed 0.95 shrink below.
    const double scale = 1 - kSwell * (0.5 + 0.5 * std::cos(turn));
    auto context = Pictures::canvas(w, h, false);
    context->setInterpolationQuality(graphics::InterpolationQuality::High);
    context->translate(w / 2.0, h / 2.0 + kBob * h * std::sin(turn));
    context->rotate(kRock * std::sin(turn));
    context->scaleBy(scale * (1 - kBob), scale * (1 - kBob));
    context->drawImage(still, foundation::Rect(-w / 2.0, -h / 2.0, w, h));
    return context->makeImage();
}

}  // namespace

std::vector<graphics::ImagePtr> AnimatedStickers::animate(const std::vector<graphics::ImagePtr>& stills) {
    std::vector<graphics::ImagePtr> out;
    for (size_t i = 0; i < stills.size(); ++i) {
        std::vector<graphics::ImagePtr> frames;
        // Frame 12 would equal frame 0, so the loop closes without a repeated frame; phases above
        // 1 just wrap in the sine and cosine.
        for (int f = 0; f < kFrames; ++f) frames.push_back(frame(*stills[i], double(f) / kFrames + 0.17 * i));
        out.push_back(graphics::Image::animated(std::move(frames), std::vector<double>(kFrames, kFrameDelay)));
    }
    return out;
}

}  // namespace packs
