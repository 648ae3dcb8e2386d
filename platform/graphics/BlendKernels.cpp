#include "platform/graphics/BlendKernels.h"

#include <algorithm>

#include "platform/graphics/ParallelRows.h"

namespace graphics {

namespace {

// The same expression holds for the three colours and for alpha itself
// (for alpha it reduces to Ra), so each byte is treated alike.
void plusDarkerRow(const uint8_t* __restrict s, uint8_t* __restrict d, int width) {
    for (int x = 0; x < width; ++x, s += 4, d += 4) {
        const int sa = s[3], da = d[3];
        const int ra = std::min(255, sa + da);
        const int base = ra - da - sa;
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(std::max(0, base + d[c] + s[c]));
    }
}

}  // namespace

void compositePlusDarker(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int width, int height) {
    if (!src || !dst || width <= 0 || height <= 0) return;
    parallelBands(height, width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) plusDarkerRow(src + y * srcStride, dst + y * dstStride, width);
    });
}

}  // namespace graphics
