#pragma once
// Animated stickers made from still ones: each sticker bobs, swells and
// rocks in a seamless loop (the last frame leads back into the first).

#include <vector>

#include "platform/graphics/Image.h"

namespace packs {

class AnimatedStickers {
public:
    static constexpr int kFrames = 12;
    static constexpr double kFrameDelay = 0.08;  // seconds

    // One animated picture per still, the same size as the still; sticker i
    // starts its loop at a different phase so a sheet of them does not move
    // in step.
    static std::vector<graphics::ImagePtr> animate(const std::vector<graphics::ImagePtr>& stills);
};

}  // namespace packs
