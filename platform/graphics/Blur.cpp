#include "platform/graphics/Blur.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/ParallelRows.h"

namespace graphics {

namespace {

constexpr int kShift = 23;

uint32_t reciprocal(int n) { return static_cast<uint32_t>(((1u << kShift) + n / 2) / n); }

// One horizontal box pass of radius r over `rows` rows, src -> dst.
template <int C>
void boxRows(const uint8_t* src, uint8_t* dst, int width, int stride, int y0, int y1, int r, bool extend) {
    const int n = 2 * r + 1;
    const uint32_t inv = reciprocal(n);
    const uint32_t half = 1u << (kShift - 1);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* in = src + static_cast<size_t>(y) * stride;
        uint8_t* out = dst + static_cast<size_t>(y) * stride;
        auto at = [&](int x, int c) -> uint32_t {
            if (x < 0) return extend ? in[c] : 0;
            if (x >= width) return extend ? in[(width - 1) * C + c] : 0;
            return in[x * C + c];
        };
        uint32_t sum[C];
        for (int c = 0; c < C; ++c) {
            sum[c] = 0;
            for (int i = -r; i <= r; ++i) sum[c] += at(i, c);
        }
        for (int x = 0; x < width; ++x) {
            const int add = x + r + 1, sub = x - r;
            const bool inside = sub >= 0 && add < width;  // no edge to handle
            for (int c = 0; c < C; ++c) {
                out[x * C + c] = static_cast<uint8_t>((sum[c] * inv + half) >> kShift);
                sum[c] += inside ? in[add * C + c] - in[sub * C + c] : at(add, c) - at(sub, c);
            }
        }
    }
}

// One vertical box pass of radius r over bytes [b0, b1) of every row.
void boxColumns(const uint8_t* src, uint8_t* dst, int height, int stride, int b0, int b1, int r, bool extend) {
    const int n = 2 * r + 1;
    const uint32_t inv = reciprocal(n);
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

}  // namespace

void Blur::boxRadii(double sigma, int radii[3]) {
    // Box widths w_l (odd) and w_l + 2 mixed so the three variances add to sigma^2.
    const int n = 3;
    double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = static_cast<int>(std::floor(ideal));
    if (wl % 2 == 0) --wl;
    int wu = wl + 2;
    double mIdeal = (12 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4);
    int m = static_cast<int>(std::lround(mIdeal));
    for (int i = 0; i < n; ++i) radii[i] = std::max(0, ((i < m ? wl : wu) - 1) / 2);
}

void Blur::gaussian(uint8_t* pixels, int width, int height, int stride, int channels, double sigma, BlurEdges edges) {
    if (!pixels || width <= 0 || height <= 0 || !(sigma > 0) || (channels != 1 && channels != 4)) return;
    int radii[3];
    boxRadii(std::min(sigma, 4.0 * std::max(width, height)), radii);
    const bool extend = edges == BlurEdges::Extend;
    // The scratch rows are written before they are read. A thread keeps its
    // scratch for small blurs (shadows drawn frame after frame), so they cost
    // no fresh pages each time.
    const size_t scratchBytes = static_cast<size_t>(stride) * height;
    constexpr size_t kKeptScratch = size_t{8} << 20;
    thread_local std::vector<uint8_t> kept;
    std::vector<uint8_t> own;
    std::vector<uint8_t>& tmp = scratchBytes <= kKeptScratch ? kept : own;
    if (tmp.size() < scratchBytes) tmp.resize(scratchBytes);
    uint8_t* a = pixels;
    uint8_t* b = tmp.data();
    for (int r : radii) {  // horizontal: a -> b, then swap
        if (r == 0) continue;
        parallelBands(height, static_cast<long long>(width) * channels, [&](int y0, int y1) {
            if (channels == 4) boxRows<4>(a, b, width, stride, y0, y1, r, extend);
            else boxRows<1>(a, b, width, stride, y0, y1, r, extend);
        });
        std::swap(a, b);
    }
    const int bytes = width * channels;
    constexpr int kChunk = 256;
    const int chunks = (bytes + kChunk - 1) / kChunk;
    for (int r : radii) {
        if (r == 0) continue;
        parallelBands(chunks, static_cast<long long>(kChunk) * height, [&](int c0, int c1) {
            boxColumns(a, b, height, stride, c0 * kChunk, std::min(bytes, c1 * kChunk), r, extend);
        });
        std::swap(a, b);
    }
    if (a != pixels) {
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * stride, a + static_cast<size_t>(y) * stride, bytes);
    }
}

void Blur::gaussian(Image& image, double sigma, BlurEdges edges) {
    cairo_surface_flush(image.surface());
    gaussian(image.data(), image.pixelWidth(), image.pixelHeight(), image.stride(), 4, sigma, edges);
    image.markDirty();
}

}  // namespace graphics
