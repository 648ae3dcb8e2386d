#pragma once
// Our own compositing kernels over premultiplied 0xAARRGGBB words; rows are
// strides bytes apart. They give the results of the formulas in
// BlendMode.h, run on the shared band pool and need no layers, so Context
// uses them for pictures and colours drawn into pixel-aligned rectangles.

#include <cstddef>
#include <cstdint>

#include "platform/graphics/BlendMode.h"

namespace graphics {

// Whether compositeRows() handles `mode` (all but the four
// hue/saturation/colour/luminosity modes).
bool hasBlendKernel(BlendMode mode);

// dst = mode(src * alpha / 255, dst) per pixel over width x height pixels.
// A srcStride of 0 uses the one source row for every row.
void compositeRows(BlendMode mode, const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int width,
                   int height, uint32_t alpha = 255);
// The same on the caller's thread alone (for work already split in bands).
void compositeRowsHere(BlendMode mode, const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride,
                       int width, int height, uint32_t alpha = 255);

// dst = plusDarker(src, dst) per pixel:
//   Ra = min(1, Sa + Da), R = max(0, Ra - ((Da - D) + (Sa - S))).
void compositePlusDarker(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int width, int height);

}  // namespace graphics
