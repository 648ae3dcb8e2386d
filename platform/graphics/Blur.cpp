#include "platform/graphics/Blur.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/BlurColumns.h"
#include "platform/graphics/ParallelRows.h"

namespace graphics {

namespace {

using blurkernel::kShift;
struct Baseline {};

// The vertical pass for this processor.
blurkernel::ColumnPass columnPass() {
    static const blurkernel::ColumnPass pass = [] {
#if defined(__GNUC__) && defined(__x86_64__)
        if (__builtin_cpu_supports("avx2"))
            if (blurkernel::ColumnPass avx2 = blurkernel::avx2ColumnPass()) return avx2;
#endif
        return static_cast<blurkernel::ColumnPass>(blurkernel::boxColumns<Baseline>);
    }();
    return pass;
}

// One horizontal box pass of radius r over `rows` rows, src -> dst.
template <int C>
void boxRows(const uint8_t* src, uint8_t* dst, int width, int stride, int y0, int y1, int r, bool extend) {
    const int n = 2 * r + 1;
    const uint32_t inv = blurkernel::reciprocal<Baseline>(n);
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

namespace {

// Scratch bytes for a blur on this thread. Small blurs (shadows drawn frame
// after frame) keep theirs, so they cost no fresh pages each time.
uint8_t* blurScratch(size_t bytes, std::vector<uint8_t>& own) {
    constexpr size_t kKeptScratch = size_t{8} << 20;
    thread_local std::vector<uint8_t> kept;
    std::vector<uint8_t>& tmp = bytes <= kKeptScratch ? kept : own;
    if (tmp.size() < bytes) tmp.resize(bytes);
    return tmp.data();
}

// Copies a width x height plane into its transpose (height x width).
void transposePlane(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width, int height) {
    constexpr int kTile = 32;
    for (int y0 = 0; y0 < height; y0 += kTile) {
        const int y1 = std::min(height, y0 + kTile);
        for (int x0 = 0; x0 < width; x0 += kTile) {
            const int x1 = std::min(width, x0 + kTile);
            for (int x = x0; x < x1; ++x) {
                uint8_t* out = dst + static_cast<size_t>(x) * dstStride;
                for (int y = y0; y < y1; ++y) out[y] = src[static_cast<size_t>(y) * srcStride + x];
            }
        }
    }
}

// The vertical box passes of `radii` over a plane of `bytes` bytes per row,
// between `a` (which holds the pixels) and `b`; returns where they ended.
// `threaded`: bands may go to the band pool.
uint8_t* columnPasses(uint8_t* a, uint8_t* b, int bytes, int height, int stride, const int radii[3], bool extend,
                      bool threaded = true) {
    constexpr int kChunk = 256;
    const int chunks = (bytes + kChunk - 1) / kChunk;
    const blurkernel::ColumnPass pass = columnPass();
    for (int i = 0; i < 3; ++i) {
        const int r = radii[i];
        if (r == 0) continue;
        auto band = [&](int c0, int c1) {
            pass(a, b, height, stride, c0 * kChunk, std::min(bytes, c1 * kChunk), r, extend);
        };
        if (threaded) parallelBands(chunks, static_cast<long long>(kChunk) * height, band);
        else band(0, chunks);
        std::swap(a, b);
    }
    return a;
}

// A one-byte plane: its rows are blurred as the columns of its transpose,
// where the running sums go across many columns at once instead of along
// one row byte by byte. The sums are the same, so are the results. A plane
// the size of a text's shadow takes a fraction of a millisecond on one
// thread, less than waking others costs on a busy machine.
void gaussianPlane(uint8_t* pixels, int width, int height, int stride, const int radii[3], bool extend) {
    constexpr size_t kThreadedPlane = size_t{1} << 21;
    const size_t plane = static_cast<size_t>(width) * height;
    const bool threaded = plane >= kThreadedPlane;
    std::vector<uint8_t> own;
    uint8_t* scratch = blurScratch(std::max(2 * plane, static_cast<size_t>(stride) * height), own);
    transposePlane(pixels, stride, scratch, height, width, height);
    uint8_t* rows = columnPasses(scratch, scratch + plane, height, width, height, radii, extend, threaded);
    transposePlane(rows, height, pixels, stride, height, width);
    uint8_t* done = columnPasses(pixels, scratch, width, height, stride, radii, extend, threaded);
    if (done != pixels) {
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * stride, done + static_cast<size_t>(y) * stride, width);
    }
}

}  // namespace

void Blur::gaussian(uint8_t* pixels, int width, int height, int stride, int channels, double sigma, BlurEdges edges) {
    if (!pixels || width <= 0 || height <= 0 || !(sigma > 0) || (channels != 1 && channels != 4)) return;
    int radii[3];
    boxRadii(std::min(sigma, 4.0 * std::max(width, height)), radii);
    const bool extend = edges == BlurEdges::Extend;
    if (channels == 1) {
        gaussianPlane(pixels, width, height, stride, radii, extend);
        return;
    }
    // The scratch rows are written before they are read.
    std::vector<uint8_t> own;
    uint8_t* a = pixels;
    uint8_t* b = blurScratch(static_cast<size_t>(stride) * height, own);
    for (int r : radii) {  // horizontal: a -> b, then swap
        if (r == 0) continue;
        parallelBands(height, static_cast<long long>(width) * channels, [&](int y0, int y1) {
            boxRows<4>(a, b, width, stride, y0, y1, r, extend);
        });
        std::swap(a, b);
    }
    const int bytes = width * channels;
    a = columnPasses(a, b, bytes, height, stride, radii, extend);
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
