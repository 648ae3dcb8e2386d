#pragma once
// The pictures inside the sample design-template packages, drawn by code:
// frame overlays with transparent windows, confetti, alpha masks for the
// masked photo slots, the fixed pictures of default-image slots and the
// soft light the blend overlays screen over a design.

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace packs {

class TemplatePictures {
public:
    enum class MaskShape { Heart, Star, Circle };

    // Confetti and streamers scattered along the edges of a w x h picture,
    // transparent in the middle.
    static graphics::ImagePtr confetti(int width, int height, unsigned seed);
    // A w x h frame of `color` with a rounded transparent window inset by
    // `border` pixels on every side.
    static graphics::ImagePtr frame(int width, int height, double border, graphics::Color color);
    // A w x h mask: the shape opaque black, the rest transparent.
    static graphics::ImagePtr mask(MaskShape shape, int width, int height);
    // An opaque w x h picture for a slot that shows a fixed picture.
    static graphics::ImagePtr scene(int width, int height);
    // An opaque w x h soft light on black, for the screen-blended overlays.
    static graphics::ImagePtr light(int width, int height);
};

}  // namespace packs
