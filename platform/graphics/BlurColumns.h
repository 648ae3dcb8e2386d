#pragma once
// The vertical box pass of Blur, shared by the build for the baseline
// processor (Blur.cpp) and the one for AVX2 (BlurColumnsAvx2.cpp). Each file
// instantiates it with a tag of its own, so neither takes the other's copy.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace graphics::blurkernel {

constexpr int kShift = 23;

template <class Tag>
uint32_t reciprocal(int n) {
    return static_cast<uint32_t>(((1u << kShift) + n / 2) / n);
}

// One vertical box pass of radius r over bytes [b0, b1) of every row: each
// output byte is the rounded mean of the 2r + 1 bytes around it in its
// column, with zeros (or, with `extend`, the edge row) past the ends.
template <class Tag>
void boxColumns(const uint8_t* src, uint8_t* dst, int height, int stride, int b0, int b1, int r, bool extend) {
    const int n = 2 * r + 1;
    const uint32_t inv = reciprocal<Tag>(n);
    const uint32_t half = 1u << (kShift - 1);
    const int w = b1 - b0;
    std::vector<uint32_t> sum(static_cast<size_t>(w), 0);
    std::vector<uint8_t> zeros(static_cast<size_t>(w), 0);
    auto row = [&](int y) -> const uint8_t* {
        if (y < 0) return extend ? src + b0 : zeros.data();
        if (y >= height) return extend ? src + static_cast<size_t>(height - 1) * stride + b0 : zeros.data();
        return src + static_cast<size_t>(y) * stride + b0;
    };
    for (int i = -r; i <= r; ++i) {
        const uint8_t* p = row(i);
        for (int j = 0; j < w; ++j) sum[j] += p[j];
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* out = dst + static_cast<size_t>(y) * stride + b0;
        const uint8_t* add = row(y + r + 1);
        const uint8_t* sub = row(y - r);
        for (int j = 0; j < w; ++j) {
            out[j] = static_cast<uint8_t>((sum[j] * inv + half) >> kShift);
            sum[j] += add[j] - sub[j];
        }
    }
}

using ColumnPass = void (*)(const uint8_t* src, uint8_t* dst, int height, int stride, int b0, int b1, int r,
                            bool extend);
// The pass built for AVX2; nullptr when this build has none.
ColumnPass avx2ColumnPass();

}  // namespace graphics::blurkernel
