#include "platform/media/YuvPicture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/graphics/ParallelRows.h"
#include "platform/media/FFmpeg.h"

namespace media {

namespace {

constexpr int kShift = 12;  // fixed-point fraction bits of the coefficients

// Y and chroma to RGB, in 1/4096 steps: RGB = yScale * (Y - yOffset) + c * (chroma - 128).
struct Matrix {
    int yOffset, yScale, crToR, cbToG, crToG, cbToB;
};

// BT.601, limited range (16..235 / 16..240) and full range.
constexpr Matrix kLimited{16, 4769, 6537, -1605, -3330, 8263};
constexpr Matrix kFull{0, 4096, 5743, -1410, -2925, 7258};

inline uint32_t clampChannel(int v) { return static_cast<uint32_t>(std::clamp(v >> (kShift + 4), 0, 255)); }

// Chroma across one chroma row at every pixel of a picture row: each
// chroma sample sits between two pixels and is weighted 3:1 against its
// neighbour on the pixel's side (edge samples repeated). Two of these rows,
// weighted 3:1 the same way (the nearer row three times), give a pixel's
// chroma sixteen times over; doing the rows across first lets four picture
// rows share each one.
#if defined(__GNUC__) && defined(__x86_64__)
// Eight chroma samples as 32-bit values.
__attribute__((target("avx2"))) inline __m256i chromaSamples8(const uint8_t* c) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c)));
}

// The inner pairs of chromaAcross, i from `from` while i + 8 <= `to`,
// eight samples a step; c[i - 1] and c[i + 8] must be readable. Returns
// where it stopped.
__attribute__((target("avx2"))) int chromaPairsAvx2(const uint8_t* c, int from, int to, int* out) {
    int i = from;
    for (; i + 8 <= to; i += 8) {
        const __m256i mid = chromaSamples8(c + i), three = _mm256_add_epi32(_mm256_slli_epi32(mid, 1), mid);
        const __m256i even = _mm256_add_epi32(three, chromaSamples8(c + i - 1));
        const __m256i odd = _mm256_add_epi32(three, chromaSamples8(c + i + 1));
        // Pixels 2i, 2i + 1, ... in order: the halves' interleavings joined.
        const __m256i lo = _mm256_unpacklo_epi32(even, odd), hi = _mm256_unpackhi_epi32(even, odd);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i), _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    return i;
}
#endif

void chromaAcross(const uint8_t* c, int width, int* out) {
    const int chromaWidth = (width + 1) / 2, last = chromaWidth - 1;
    auto at = [&](int i) { return static_cast<int>(c[std::clamp(i, 0, last)]); };
    if (width >= 2) {
        out[0] = 4 * at(0);
        out[1] = 3 * at(0) + at(1);
    }
    const int pairs = width / 2;
    int i = 1;
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) i = chromaPairsAvx2(c, 1, pairs - 1, out);
#endif
    for (; i < pairs - 1; ++i) {
        out[2 * i] = 3 * c[i] + c[i - 1];
        out[2 * i + 1] = 3 * c[i] + c[i + 1];
    }
    for (int i = std::max(pairs - 1, 1); i < pairs; ++i) {
        out[2 * i] = 3 * at(i) + at(i - 1);
        out[2 * i + 1] = 3 * at(i) + at(i + 1);
    }
    if (width % 2) out[width - 1] = 3 * at(last) + at(last - 1);
}

// Straight loops over plain arrays, so the compiler turns them into vector
// code; built twice, for any x86-64 and for AVX2 (32-bit multiplies in one
// instruction), chosen at run time. A pixel's chroma, sixteen times its
// value and centred on 0, is 3 near + far - 2048 of the rows across.
#define VELTA_CONVERT_ROW_BODY                                                                              \
    const int yScale = m.yScale * 16, yOffset = m.yOffset, half = 1 << (kShift + 3);                        \
    const int crToR = m.crToR, cbToG = m.cbToG, crToG = m.crToG, cbToB = m.cbToB;                           \
    for (int x = 0; x < width; ++x) {                                                                       \
        const int u = 3 * uNear[x] + uFar[x] - 2048, v = 3 * vNear[x] + vFar[x] - 2048;                     \
        const int yy = (luma[x] - yOffset) * yScale + half;                                                 \
        const uint32_t r = clampChannel(yy + crToR * v);                                                    \
        const uint32_t g = clampChannel(yy + cbToG * u + crToG * v);                                        \
        const uint32_t b = clampChannel(yy + cbToB * u);                                                    \
        out[x] = 0xff000000u | r << 16 | g << 8 | b;                                                        \
    }

using RowFn = void (*)(const Matrix&, const uint8_t*, const int*, const int*, const int*, const int*, int, uint32_t*);

void convertRow(const Matrix& m, const uint8_t* luma, const int* uNear, const int* uFar, const int* vNear,
                const int* vFar, int width, uint32_t* out) {
    VELTA_CONVERT_ROW_BODY
}

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("avx2"))) void convertRowAvx2(const Matrix& m, const uint8_t* luma, const int* uNear,
                                                    const int* uFar, const int* vNear, const int* vFar, int width,
                                                    uint32_t* out) {
    VELTA_CONVERT_ROW_BODY
}
#endif
#undef VELTA_CONVERT_ROW_BODY

RowFn rowConverter() {
#if defined(__GNUC__) && defined(__x86_64__)
    static const RowFn chosen = __builtin_cpu_supports("avx2") ? convertRowAvx2 : convertRow;
    return chosen;
#else
    return convertRow;
#endif
}

// The rows across of the chroma rows a band of picture rows reads, each
// made once: picture rows 2j - 1 .. 2j + 2 all read chroma row j.
class ChromaRows {
public:
    ChromaRows(const AVFrame& frame, int width) : frame_(frame), width_(width) {
        for (auto& slot : slots_) slot.assign(2 * static_cast<size_t>(width), 0);
    }
    // Chroma row j (clamped to the picture): U across, then V across.
    const int* row(int j) {
        j = std::clamp(j, 0, (frame_.height + 1) / 2 - 1);
        const size_t slot = static_cast<size_t>(j % 3);
        int* across = slots_[slot].data();
        if (held_[slot] != j) {
            chromaAcross(frame_.data[1] + static_cast<ptrdiff_t>(j) * frame_.linesize[1], width_, across);
            chromaAcross(frame_.data[2] + static_cast<ptrdiff_t>(j) * frame_.linesize[2], width_, across + width_);
            held_[slot] = j;
        }
        return across;
    }

private:
    const AVFrame& frame_;
    int width_;
    std::vector<int> slots_[3];
    int held_[3] = {-1, -1, -1};
};

}  // namespace

bool convertsYuvFormat(int pixelFormat) {
    return pixelFormat == AV_PIX_FMT_YUV420P || pixelFormat == AV_PIX_FMT_YUVJ420P;
}

void yuvToPicture(const AVFrame& frame, graphics::Image& picture) {
    const Matrix& m = frame.format == AV_PIX_FMT_YUVJ420P || frame.color_range == AVCOL_RANGE_JPEG ? kFull : kLimited;
    const int width = std::min(frame.width, picture.pixelWidth());
    const int height = std::min(frame.height, picture.pixelHeight());
    const RowFn convert = rowConverter();
    graphics::parallelBands(height, width, [&](int y0, int y1) {
        ChromaRows chroma(frame, width);
        for (int y = y0; y < y1; ++y) {
            // Chroma rows sit between luma rows 2j and 2j + 1.
            const int near = y / 2, far = y % 2 == 0 ? near - 1 : near + 1;
            const int* nearRow = chroma.row(near);
            const int* farRow = chroma.row(far);
            convert(m, frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0], nearRow, farRow,
                    nearRow + width, farRow + width, width, picture.row(y));
        }
    });
    picture.markDirty();
}

}  // namespace media
