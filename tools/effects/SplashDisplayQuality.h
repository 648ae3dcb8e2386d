#pragma once
// Drawing a large picture small: at the canvas's minimum zoom a 4000 x 3000
// photo covers a few hundred points, so a frame would filter tens of
// millions of source pixels with the smoothing filter. Where a picture is
// drawn at under half its own pixel density the canvas views draw it with
// the bilinear filter instead, whose cost follows the screen's pixels;
// zoomed in, the smoothing filter comes back.

#include "platform/graphics/Context.h"

namespace velta {

// Sets the context's interpolation for a picture of `pictureScale` pixels
// per point drawn at the context's current transform.
void chooseSplashInterpolation(graphics::Context& context, double pictureScale);

}  // namespace velta
