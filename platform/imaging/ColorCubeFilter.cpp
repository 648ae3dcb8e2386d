/*
 * Recolours pixels by blending the eight table entries around each colour. setCube stores a table
 * that passes isValidCube or drops the old one, and processRow relies on that check when it
 * indexes the data.
 */
#include "platform/imaging/ColorCubeFilter.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

bool ColorCubeFilter::isValidCube(int d, size_t count) {
    // The range test runs first, so the product is formed for small positive d only; d = 2 needs
    // 32 values.
    return d >= 2 && d <= 128 && count == static_cast<size_t>(d) * d * d * 4;
}

bool ColorCubeFilter::setCube(int dimension, std::vector<float> data) {
    if (!isValidCube(dimension, data.size())) {
        foundation::logf("Color cube refused: dimension %d with %zu values", dimension, data.size());
        dimension_ = 0;
        data_.clear();
        return false;
    }
    dimension_ = dimension;
    data_ = std::move(data);
    return true;
}

void ColorCubeFilter::processRow(float* p, int count, int, int, int) const {
    const int d = dimension_;
    const float top = static_cast<float>(d - 1);
    const float* cube = data_.data();
    for (int i = 0; i < count; ++i) {
        float* q = p + 4 * i;
        float c[3];
        int i0[3], i1[3];
        float f[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = clamp01(q[k]) * top;
            i0[k] = static_cast<int>(c[k]);
            // At full channel value i0 is already d - 1, so the upper neighbour is held inside the
            // table. With d = 3, channel 0.75 gives c 1.5, i0 1, i1 2 and f 0.5.
            i1[k] = std::min(i0[k] + 1, d - 1);
            f[k] = c[k] - i0[k];
        }
        float out[4] = {0, 0, 0, 0};
        // Bits 0, 1 and 2 of corner choose the lower or upper neighbour in r, g and b; the eight
        // weights add up to 1.
        for (int corner = 0; corner < 8; ++corner) {
            int r = corner & 1 ? i1[0] : i0[0];
            int g = corner & 2 ? i1[1] : i0[1];
            int b = corner & 4 ? i1[2] : i0[2];
            float wgt = (corner & 1 ? f[0] : 1 - f[0]) * (corner & 2 ? f[1] : 1 - f[1]) * (corner & 4 ? f[2] : 1 - f[2]);
            if (wgt == 0.f) continue;
            const float* e = cube + ((static_cast<size_t>(b) * d + g) * d + r) * 4;
            for (int k = 0; k < 4; ++k) out[k] += wgt * e[k];
        }
        q[0] = out[0];
        q[1] = out[1];
        q[2] = out[2];
        q[3] *= out[3];
    }
}

}  // namespace imaging
