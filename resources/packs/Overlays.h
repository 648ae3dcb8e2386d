#pragma once
// The overlay pictures: light leaks, flares, bokeh, grain, dust and colour
// gradients drawn by code. The editors stretch an overlay over the whole
// photo and blend it in, so the pictures are square, opaque and soft
// (light effects sit on black, where the screen-like blends leave the photo
// alone).

#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace packs {

struct Overlay {
    std::string title;
    graphics::ImagePtr picture;
};

class Overlays {
public:
    static constexpr int kSide = 720;

    static std::vector<Overlay> drawAll();
    // The pack's own picture: a few overlays side by side.
    static graphics::ImagePtr packPicture(const std::vector<Overlay>& overlays, int width, int height);
};

}  // namespace packs
