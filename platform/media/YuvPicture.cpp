#include "platform/media/YuvPicture.h"

#include <algorithm>
#include <cstdint>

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

// One picture row and the two chroma rows it reads: the nearer one (weighted
// three parts in four) and the farther one.
struct RowInputs {
    const uint8_t* luma;
    const uint8_t *uNear, *uFar, *vNear, *vFar;
    int width;
};

// A pixel's chroma, sixteen times its value: chroma sample i sits between
// pixels 2i and 2i + 1 and is weighted 3:1 against its neighbour on the
// pixel's side (edge samples repeated), and the nearer chroma row 3:1
// against the farther. Both weightings are linear, so the rows are mixed
// first ("column" below: 3 near + far, at most 1020) and the columns across,
// 3 column + neighbouring column, at most 4080.
inline int columnAt(const uint8_t* near, const uint8_t* far, int i) { return 3 * near[i] + far[i]; }

// Pixels [from, to) of a row, one at a time: the definition every vector
// path must match word for word.
void convertPixels(const Matrix& m, const RowInputs& in, int from, int to, uint32_t* out) {
    const int last = (in.width + 1) / 2 - 1;
    const int yScale = m.yScale * 16, half = 1 << (kShift + 3);
    for (int x = from; x < to; ++x) {
        const int i = x / 2, side = std::clamp(x % 2 ? i + 1 : i - 1, 0, last);
        const int u = 3 * columnAt(in.uNear, in.uFar, i) + columnAt(in.uNear, in.uFar, side) - 2048;
        const int v = 3 * columnAt(in.vNear, in.vFar, i) + columnAt(in.vNear, in.vFar, side) - 2048;
        const int yy = (in.luma[x] - m.yOffset) * yScale + half;
        const uint32_t r = clampChannel(yy + m.crToR * v);
        const uint32_t g = clampChannel(yy + m.cbToG * u + m.crToG * v);
        const uint32_t b = clampChannel(yy + m.cbToB * u);
        out[x] = 0xff000000u | r << 16 | g << 8 | b;
    }
}

void convertRowPlain(const Matrix& m, const RowInputs& in, uint32_t* out) { convertPixels(m, in, 0, in.width, out); }

#if defined(__GNUC__) && defined(__x86_64__)
// Thirty-two pixels a step in 16-bit lanes, each sum of products made
// exactly in 32 bits by pmaddwd. With u, v = 3 column + neighbour (sixteen
// times the chroma, not yet centred) the plain loop's sum for a channel is
//   L yScale + c u + c' v + (2^15 - 2048 (c + c')),   L = 16 (Y - yOffset),
// the centring folded into the constant. The ranges that make it exact:
//   L                 -256 .. 4080    (an int16)
//   u, v              0 .. 4080       (int16s)
//   coefficients      |c| <= 8263     (int16s), yScale <= 4769
// and every partial sum stays within 4080 * 4769 + 4080 * (1605 + 3330 +
// 8263) + 2^15 + 2048 * 8263 < 2^27, far inside 32 bits: each channel is the
// plain loop's 32-bit sum, shifted right 16 (at most 2^11 either side, so
// the saturating pack to 16 bits keeps it) and clamped to 0..255.

// Columns i .. i + 15 (3 near + far, at most 1020).
__attribute__((target("avx2"))) inline __m256i columns16(const uint8_t* near, const uint8_t* far, int i) {
    const __m256i n = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(near + i)));
    const __m256i f = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(far + i)));
    return _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(n, 1), n), f);
}

// Sixteen times the chroma of pixels 2c .. 2c + 31, in order, as pixels
// 2c .. 2c + 15 (`first`) and the next sixteen (`second`); columns c - 1 ..
// c + 16 must be inside the row.
__attribute__((target("avx2"))) inline void chroma32(const uint8_t* near, const uint8_t* far, int c, __m256i& first,
                                                     __m256i& second) {
    const __m256i column = columns16(near, far, c), mid = _mm256_add_epi16(_mm256_slli_epi16(column, 1), column);
    const __m256i even = _mm256_add_epi16(mid, columns16(near, far, c - 1));
    const __m256i odd = _mm256_add_epi16(mid, columns16(near, far, c + 1));
    // Each 128-bit half interleaves its eight columns' pairs: pixels 0-7 and
    // 16-23 low, 8-15 and 24-31 high.
    const __m256i lo = _mm256_unpacklo_epi16(even, odd), hi = _mm256_unpackhi_epi16(even, odd);
    first = _mm256_permute2x128_si256(lo, hi, 0x20);
    second = _mm256_permute2x128_si256(lo, hi, 0x31);
}

// One channel of sixteen pixels: a a' + b b' + extra >> 16 in each pixel's
// 32-bit lane, for a and b in 16-bit lanes (in order), the coefficient pairs
// `ab` (a's low, b's high) and `extraLo`/`extraHi` for the unpacked halves;
// clamped to 0..255 in 16-bit lanes, in pixel order.
__attribute__((target("avx2"))) inline __m256i channel16(__m256i a, __m256i b, __m256i ab, __m256i extraLo,
                                                         __m256i extraHi) {
    const __m256i lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), ab), extraLo);
    const __m256i hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), ab), extraHi);
    const __m256i sum = _mm256_packus_epi32(_mm256_srai_epi32(lo, kShift + 4), _mm256_srai_epi32(hi, kShift + 4));
    return _mm256_min_epu16(sum, _mm256_set1_epi16(255));
}

__attribute__((target("avx2"))) inline __m256i pair16(int low, int high) {
    return _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                                              static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}

struct Coefficients256 {
    __m256i lumaR, lumaG, lumaB, chromaG, biasR, biasG, biasB, yOffset16;
};

// 16 (Y - yOffset) of sixteen luma bytes.
__attribute__((target("avx2"))) inline __m256i luma16(const Coefficients256& k, __m128i bytes) {
    return _mm256_sub_epi16(_mm256_slli_epi16(_mm256_cvtepu8_epi16(bytes), 4), k.yOffset16);
}

// Sixteen pixels from x: `luma` 16 (Y - yOffset), u and v uncentred.
__attribute__((target("avx2"))) inline void convert16(const Coefficients256& k, __m256i luma, __m256i u, __m256i v,
                                                      uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i gLo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(v, zero), k.chromaG), k.biasG);
    const __m256i gHi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(v, zero), k.chromaG), k.biasG);
    const __m256i r = channel16(luma, v, k.lumaR, k.biasR, k.biasR);
    const __m256i g = channel16(luma, u, k.lumaG, gLo, gHi);
    const __m256i b = channel16(luma, u, k.lumaB, k.biasB, k.biasB);
    // Little-endian words b, g, r, 255: (b | g << 8) and (r | 255 << 8) interleaved.
    const __m256i bg = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
    const __m256i ra = _mm256_or_si256(r, _mm256_set1_epi16(static_cast<int16_t>(0xff00)));
    const __m256i lo = _mm256_unpacklo_epi16(bg, ra), hi = _mm256_unpackhi_epi16(bg, ra);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
}

// Pixels x .. x + 31 (x even); chroma columns x / 2 - 1 .. x / 2 + 16 must
// be inside the row.
__attribute__((target("avx2"))) inline void convert32(const Coefficients256& k, const RowInputs& in, int x,
                                                      uint32_t* out) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in.luma + x));
    __m256i u0, u1, v0, v1;
    chroma32(in.uNear, in.uFar, x / 2, u0, u1);
    chroma32(in.vNear, in.vFar, x / 2, v0, v1);
    convert16(k, luma16(k, _mm256_castsi256_si128(bytes)), u0, v0, out + x);
    convert16(k, luma16(k, _mm256_extracti128_si256(bytes, 1)), u1, v1, out + x + 16);
}

__attribute__((target("avx2"))) void convertRowAvx2(const Matrix& m, const RowInputs& in, uint32_t* out) {
    const int last = (in.width + 1) / 2 - 1;
    // Steps need a chroma column on either side: pixels 2 .. 2 last - 1. A
    // last step ending there overlaps the one before; the first pair and the
    // last one or two pixels, which repeat edge samples, take the plain loop.
    if (last < 17) {
        convertPixels(m, in, 0, in.width, out);
        return;
    }
    const int half = 1 << (kShift + 3);
    const Coefficients256 k{pair16(m.yScale, m.crToR),
                            pair16(m.yScale, m.cbToG),
                            pair16(m.yScale, m.cbToB),
                            pair16(m.crToG, 0),
                            _mm256_set1_epi32(half - 2048 * m.crToR),
                            _mm256_set1_epi32(half - 2048 * (m.cbToG + m.crToG)),
                            _mm256_set1_epi32(half - 2048 * m.cbToB),
                            _mm256_set1_epi16(static_cast<int16_t>(16 * m.yOffset))};
    convertPixels(m, in, 0, 2, out);
    const int lastStep = 2 * (last - 16);
    for (int x = 2; x < lastStep; x += 32) convert32(k, in, x, out);
    convert32(k, in, lastStep, out);
    convertPixels(m, in, 2 * last, in.width, out);
}
#endif

using RowFn = void (*)(const Matrix&, const RowInputs&, uint32_t*);

RowFn rowConverter(YuvPath path) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (path == YuvPath::Best) path = yuvPathRuns(YuvPath::Avx2) ? YuvPath::Avx2 : YuvPath::Plain;
    if (path == YuvPath::Avx2) return convertRowAvx2;
#else
    (void)path;
#endif
    return convertRowPlain;
}

}  // namespace

bool convertsYuvFormat(int pixelFormat) {
    return pixelFormat == AV_PIX_FMT_YUV420P || pixelFormat == AV_PIX_FMT_YUVJ420P;
}

bool yuvPathRuns(YuvPath path) {
    switch (path) {
        case YuvPath::Best:
        case YuvPath::Plain: return true;
        case YuvPath::Avx2:
#if defined(__GNUC__) && defined(__x86_64__)
        {
            static const bool avx2 = __builtin_cpu_supports("avx2");
            return avx2;
        }
#else
            return false;
#endif
    }
    return false;
}

void yuvToPicture(const AVFrame& frame, graphics::Image& picture, YuvPath path) {
    const Matrix& m = frame.format == AV_PIX_FMT_YUVJ420P || frame.color_range == AVCOL_RANGE_JPEG ? kFull : kLimited;
    const int width = std::min(frame.width, picture.pixelWidth());
    const int height = std::min(frame.height, picture.pixelHeight());
    const int lastChromaRow = (frame.height + 1) / 2 - 1;
    const RowFn convert = rowConverter(path);
    graphics::parallelBands(height, width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // Chroma rows sit between luma rows 2j and 2j + 1 (edge rows repeated).
            const int near = y / 2, far = std::clamp(y % 2 == 0 ? near - 1 : near + 1, 0, lastChromaRow);
            auto chromaRow = [&](int plane, int j) { return frame.data[plane] + static_cast<ptrdiff_t>(j) * frame.linesize[plane]; };
            const RowInputs in{frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0],
                               chromaRow(1, near), chromaRow(1, far), chromaRow(2, near), chromaRow(2, far), width};
            convert(m, in, picture.row(y));
        }
    });
    picture.markDirty();
}

void yuvToPicture(const AVFrame& frame, graphics::Image& picture) { yuvToPicture(frame, picture, YuvPath::Best); }

}  // namespace media
