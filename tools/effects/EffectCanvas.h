#pragma once
// The working picture of an effect screen.
//
// Effect screens draw the photo at the screen's scale so brushes and cut-outs
// stay sharp. A 4000x3000 photo at scale 3 would be 108 million pixels per
// layer, several layers per screen: the canvas is capped at a pixel budget
// (kEffectPixelBudget, 24 million pixels, about 96 MB per layer). Above it the
// working scale falls back to the largest scale that fits, and the screen's
// point sizes stay what they were; only the pixel density drops.
//
// Pictures enter the screens upright and at scale 1 (uprightEffectInput), so a
// sideways camera photo mirrors along its visible axis and brush points land
// where they are drawn.

#include <cstdint>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace velta {

constexpr int64_t kEffectPixelBudget = 24'000'000;

struct EffectCanvasSize {
    int pixelWidth = 0;
    int pixelHeight = 0;
    double scale = 1.0;  // pixels per point actually used
};

// The pixel size for a canvas of `points` at `screenScale`, within `budget`
// pixels. A size without area gives 0 x 0.
EffectCanvasSize effectCanvasSize(foundation::Size points, double screenScale,
                                  int64_t budget = kEffectPixelBudget);

// The picture with its orientation applied to the pixels and its scale set to
// 1 (a copy when either changes; nullptr for nullptr or an empty picture).
graphics::ImagePtr uprightEffectInput(const graphics::ImagePtr& picture);

}  // namespace velta
