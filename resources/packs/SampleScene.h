#pragma once
// The picture filter previews are made from: a bright landscape drawn by
// code (sky, sun, mountains, meadow, lake, balloons and flowers), so every
// colour look has skies, greens, skin-like warm tones and saturated colours
// to show itself on.

#include "platform/graphics/Image.h"

namespace packs {

class SampleScene {
public:
    // The scene at side x side pixels (opaque).
    static graphics::ImagePtr draw(int side);
};

}  // namespace packs
