/*
 * Hands pictures to OpenCV as matrices, walks their rows together with neighbouring rows, and
 * blurs or samples them. Both neighbourhoodRows forms end in neighbourhoodRowsToWords, which
 * unpacks rows to straight floats, pads them and calls the kernel once per output row. Work is
 * split into bands by parallelRows, so a kernel can run on several threads at once and must not
 * write to shared state without care. Surfaces are flushed before their memory is read, except in
 * sampleBilinear, which takes the words as they stand.
 */
#include "platform/imaging/Kernels.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {

// The matrix owns no memory, so the image must outlive it. The const_cast is there for OpenCV's
// constructor: writing through the matrix changes the picture.
cv::Mat premultipliedMat(const graphics::Image& image) {
    cairo_surface_flush(image.surface());
    return cv::Mat(image.pixelHeight(), image.pixelWidth(), CV_8UC4, const_cast<uint8_t*>(image.data()),
                   static_cast<size_t>(image.stride()));
}

cv::Mat straightBGR(const graphics::Image& image) {
    const int w = image.pixelWidth();
    cv::Mat out(image.pixelHeight(), w, CV_8UC3);
    cairo_surface_flush(image.surface());
    parallelRows(image.pixelHeight(), [&](int y0, int y1) {
        std::vector<float> row(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            unpackRow(image.row(y), row.data(), w);
            uint8_t* o = out.ptr<uint8_t>(y);
            for (int x = 0; x < w; ++x) {
                // Unpacked pixels are R, G, B, A, so channels 2, 1, 0 give B, G, R. Adding 0.5
                // before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
                o[3 * x + 0] = static_cast<uint8_t>(clamp01(row[4 * x + 2]) * 255.f + 0.5f);
                o[3 * x + 1] = static_cast<uint8_t>(clamp01(row[4 * x + 1]) * 255.f + 0.5f);
                o[3 * x + 2] = static_cast<uint8_t>(clamp01(row[4 * x + 0]) * 255.f + 0.5f);
            }
        }
    });
    return out;
}

namespace {

#if defined(VELTA_IMAGING_AVX2)
// Eight opaque pixels a step with the operations of the scalar luma below
// (each level times 1 / 255, as unpackRow gives it, then the weighted
// sum), so the levels are the same. Returns the pixels done: it stops at
// the first eight that hold a pixel that is not opaque.
[[gnu::target("avx2")]] int opaqueLumaAvx2(const uint32_t* src, uint8_t* dst, int count) {
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        Pixels8 p;
        if (!loadOpaque8(src + x, p)) break;
        const __m256i v = opaqueLevels8(weighted8(p, kLumaR, kLumaG, kLumaB));
        // The two 128-bit halves are packed separately because a 256-bit pack works within each
        // half and would mix up the pixel order. The second pack yields the eight bytes twice; the
        // low copy is stored.
        const __m128i words16 = _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(words16, words16));
    }
    return x;
}
#endif

// One row of straightLuma; `scratch` holds unpacked pixels.
void lumaRow(const uint32_t* src, uint8_t* o, int w, std::vector<float>& scratch) {
    int x = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) x = opaqueLumaAvx2(src, o, w);
#endif
    // The scalar code finishes the row from the first block holding a pixel that is not opaque, or
    // just the tail: an opaque row of 20 pixels leaves x = 16 and 4 pixels to do.
    if (x == w) return;
    scratch.resize(static_cast<size_t>(w - x) * 4);
    unpackRow(src + x, scratch.data(), w - x);
    const float* row = scratch.data() - 4 * x;
    for (; x < w; ++x) {
        float l = kLumaR * row[4 * x] + kLumaG * row[4 * x + 1] + kLumaB * row[4 * x + 2];
        o[x] = static_cast<uint8_t>(clamp01(l) * 255.f + 0.5f);
    }
}

}  // namespace

cv::Mat straightLuma(const graphics::Image& image) {
    cv::Mat out;
    straightLuma(image, out);
    return out;
}

void straightLuma(const graphics::Image& image, cv::Mat& out) {
    const int w = image.pixelWidth();
    out.create(image.pixelHeight(), w, CV_8UC1);
    cairo_surface_flush(image.surface());
    parallelRows(image.pixelHeight(), [&](int y0, int y1) {
        thread_local std::vector<float> scratch;
        for (int y = y0; y < y1; ++y) lumaRow(image.row(y), out.ptr<uint8_t>(y), w, scratch);
    });
}

void neighbourhoodRows(const graphics::Image& input, graphics::Image& output, int radius, const RowKernel& kernel) {
    neighbourhoodRows(RowReader(input), output, radius, kernel);
}

void neighbourhoodRows(const RowReader& input, graphics::Image& output, int radius, const RowKernel& kernel) {
    const int w = input.image().pixelWidth();
    // Adapts a kernel that fills only floats: the wrapper runs it, then packs its row into the
    // output words.
    neighbourhoodRowsToWords(input, output, radius, [&](const float* const* rows, float* out, uint32_t* words, int y) {
        kernel(rows, out, y);
        packRow(out, words, w);
    });
}

void neighbourhoodRowsToWords(const RowReader& input, graphics::Image& output, int radius, const WordRowKernel& kernel) {
    const int w = input.image().pixelWidth(), h = input.image().pixelHeight();
    const int padded = w + 2 * radius;
    cairo_surface_flush(input.image().surface());
    parallelRows(h, [&](int y0, int y1) {
        const int span = 2 * radius + 1;
        // A ring of unpacked rows: the row for picture row yy sits in slot
        // yy mod span. Kept by the thread from call to call.
        thread_local std::vector<std::vector<float>> ring;
        // The picture row held by each slot. A kernel must not start another walk itself, since on
        // the same thread that would overwrite these buffers while its rows are in use.
        thread_local std::vector<int> held;
        thread_local std::vector<const float*> rows;
        thread_local std::vector<float> out;
        ring.resize(static_cast<size_t>(span));
        for (auto& slot : ring) slot.resize(static_cast<size_t>(padded) * 4);
        // No slot holds a row yet (-1 is a row: the one above the top edge).
        held.assign(static_cast<size_t>(span), std::numeric_limits<int>::min());
        rows.resize(static_cast<size_t>(span));
        out.resize(static_cast<size_t>(w) * 4);
        // Any span consecutive rows fall in different slots, so all pointers in `rows` stay valid
        // together, and a step down loads one new row over the oldest. Adding span keeps the slot
        // positive: with span 3, row -1 goes to slot 2. Slots are keyed by the unclamped yy, so an
        // edge row is read again for each row beyond the edge.
        auto load = [&](int yy) -> const float* {
            int clamped = std::clamp(yy, 0, h - 1);
            size_t slot = static_cast<size_t>(((yy % span) + span) % span);
            if (held[slot] != yy) {
                float* r = ring[slot].data();
                input.read(clamped, r + 4 * radius);
                for (int x = 0; x < radius; ++x) {
                    std::memcpy(r + 4 * x, r + 4 * radius, 4 * sizeof(float));
                    std::memcpy(r + 4 * (radius + w + x), r + 4 * (radius + w - 1), 4 * sizeof(float));
                }
                held[slot] = yy;
            }
            return ring[slot].data();
        };
        for (int y = y0; y < y1; ++y) {
            for (int k = 0; k < span; ++k) rows[static_cast<size_t>(k)] = load(y - radius + k);
            // Starting from the centre row means a kernel that writes only colours keeps the
            // alpha.
            std::memcpy(out.data(), rows[static_cast<size_t>(radius)] + 4 * radius, out.size() * sizeof(float));
            kernel(rows.data(), out.data(), output.row(y), y);
        }
    });
    output.markDirty();
}

void gaussianBlur(const graphics::Image& input, graphics::Image& output, double sigma) {
    cv::Mat src = premultipliedMat(input);
    // The output must have the input's size: otherwise OpenCV would allocate new memory for its
    // result and the output picture would stay unwritten.
    cv::Mat dst(output.pixelHeight(), output.pixelWidth(), CV_8UC4, output.data(), static_cast<size_t>(output.stride()));
    if (sigma <= 0) {
        src.copyTo(dst);
    } else {
        // Bands read their neighbours from the whole picture (ROI borders are
        // not isolated), so banding changes nothing in the result.
        parallelRows(input.pixelHeight(), [&](int y0, int y1) {
            cv::Mat s = src.rowRange(y0, y1), d = dst.rowRange(y0, y1);
            // A size of (0, 0) makes OpenCV derive the kernel size from sigma.
            cv::GaussianBlur(s, d, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        }, 64);
    }
    output.markDirty();
}

uint32_t sampleBilinear(const graphics::Image& image, float x, float y) {
    const int w = image.pixelWidth(), h = image.pixelHeight();
    // Pixel centres lie at + 0.5, so x = 2.25 gives fx = 1.75: pixel 1 weighs 0.25 and pixel 2
    // weighs 0.75. At the right and bottom edges both neighbours are the same pixel.
    float fx = std::clamp(x - 0.5f, 0.f, float(w - 1)), fy = std::clamp(y - 0.5f, 0.f, float(h - 1));
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    float ax = fx - x0, ay = fy - y0;
    uint32_t p00 = image.row(y0)[x0], p01 = image.row(y0)[x1], p10 = image.row(y1)[x0], p11 = image.row(y1)[x1];
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [&](uint32_t p) { return static_cast<float>((p >> shift) & 0xff); };
        float v = (c(p00) * (1 - ax) + c(p01) * ax) * (1 - ay) + (c(p10) * (1 - ax) + c(p11) * ax) * ay;
        out |= static_cast<uint32_t>(v + 0.5f) << shift;
    }
    return out;
}

}  // namespace imaging
