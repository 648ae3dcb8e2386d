#pragma once
// Our own compositing kernels for the blend modes Cairo has no operator for.
// Pixels are premultiplied 0xAARRGGBB words; rows are strides bytes apart.

#include <cstddef>
#include <cstdint>

namespace graphics {

// dst = plusDarker(src, dst) per pixel:
//   Ra = min(1, Sa + Da), R = max(0, Ra - ((Da - D) + (Sa - S))).
void compositePlusDarker(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int width, int height);

}  // namespace graphics
