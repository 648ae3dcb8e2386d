/*
 * Composites rows of premultiplied pixels onto a destination in place, with one row function per
 * blend mode. The public calls meet in compositeRowsOn, which asks rowFunction for a kernel: an
 * AVX2 row first, then the shared lane formulas instantiated with V, then the rows written out
 * here. V offers the same operations over SSE2 registers or a plain array, so the formulas are
 * written once. Opacity is not known to the kernels; the source row is scaled into a scratch
 * buffer before they see it.
 */
#include "platform/graphics/BlendKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/graphics/BlendOps.h"
#include "platform/graphics/ParallelRows.h"
#include "platform/graphics/PixelMath.h"

namespace graphics {

namespace {

using blend::RowFn;

// ---- Eight 16-bit lanes: two pixels, channels B G R A each.
#ifdef __SSE2__
struct V {
    __m128i v;
    // The pixels one load() fills across both vectors, not the pixels in a single V.
    static constexpr int kPixels = 4;
    static V splat(int x) { return {_mm_set1_epi16(static_cast<short>(x))}; }
    // The intrinsic lists the highest lane first, so the ones land in lanes 3 and 7, the two
    // alphas.
    static V alphaLanes() { return {_mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0)}; }
};
inline V operator+(V a, V b) { return {_mm_add_epi16(a.v, b.v)}; }
inline V operator-(V a, V b) { return {_mm_sub_epi16(a.v, b.v)}; }
// Keeps the low 16 bits, which is enough for a product of two bytes: 255 * 255 = 65025.
inline V operator*(V a, V b) { return {_mm_mullo_epi16(a.v, b.v)}; }
inline V adds(V a, V b) { return {_mm_adds_epu16(a.v, b.v)}; }
inline V subs(V a, V b) { return {_mm_subs_epu16(a.v, b.v)}; }
inline V shr8(V a) { return {_mm_srli_epi16(a.v, 8)}; }
// Lanes where a > b (both below 32768) all ones, else zero.
inline V greater(V a, V b) { return {_mm_cmpgt_epi16(a.v, b.v)}; }
// Works bit by bit, so each mask lane must be all ones or all zeros, as greater() and alphaLanes()
// make them.
inline V select(V mask, V yes, V no) { return {_mm_or_si128(_mm_and_si128(mask.v, yes.v), _mm_andnot_si128(mask.v, no.v))}; }
// The selector 0xff picks word 3 for all four places of a half, so each pixel's lanes are filled
// with its own alpha.
inline V alphaOf(V a) { return {_mm_shufflehi_epi16(_mm_shufflelo_epi16(a.v, 0xff), 0xff)}; }
// Four pixels to two vectors and back (saturating to 0..255).
inline void load(const uint8_t* p, V& lo, V& hi) {
    // Interleaving with zero bytes widens each channel to 16 bits, leaving headroom for sums and
    // products.
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), zero = _mm_setzero_si128();
    lo = {_mm_unpacklo_epi8(x, zero)};
    hi = {_mm_unpackhi_epi8(x, zero)};
}
// The pack reads lanes as signed, so they must stay below 32768: 300 is stored as 255, but 40000
// would be stored as 0.
inline void store(uint8_t* p, V lo, V hi) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo.v, hi.v)); }
// The V pointer is never read; its type alone selects the overload.
inline blend::Coverage coverageOf(const uint8_t* p, V*) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // 0x8888 marks bytes 3, 7, 11 and 15, so Opaque depends on the alphas alone, while Clear below
    // needs all sixteen bytes to be zero.
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(-1))) & 0x8888) == 0x8888) return blend::Coverage::Opaque;
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128())) == 0xffff) return blend::Coverage::Clear;
    return blend::Coverage::Mixed;
}
#else
struct V {
    uint16_t v[8];
    static constexpr int kPixels = 4;
    static V splat(int x);
    static V alphaLanes();
};
template <class F>
inline V lanes(F f) {
    V r;
    // The cast wraps modulo 65536, which matches the SSE2 lanes when a sum or difference leaves
    // the range.
    for (int i = 0; i < 8; ++i) r.v[i] = static_cast<uint16_t>(f(i));
    return r;
}
inline V V::splat(int x) { return lanes([&](int) { return x; }); }
inline V V::alphaLanes() { return lanes([&](int i) { return i % 4 == 3 ? 0xffff : 0; }); }
inline V operator+(V a, V b) { return lanes([&](int i) { return a.v[i] + b.v[i]; }); }
inline V operator-(V a, V b) { return lanes([&](int i) { return a.v[i] - b.v[i]; }); }
// Widened to unsigned first, because 16-bit operands would promote to int and a large product
// could overflow it.
inline V operator*(V a, V b) { return lanes([&](int i) { return uint32_t{a.v[i]} * b.v[i]; }); }
inline V adds(V a, V b) { return lanes([&](int i) { return std::min(65535, a.v[i] + b.v[i]); }); }
inline V subs(V a, V b) { return lanes([&](int i) { return std::max(0, a.v[i] - b.v[i]); }); }
inline V shr8(V a) { return lanes([&](int i) { return a.v[i] >> 8; }); }
inline V greater(V a, V b) { return lanes([&](int i) { return a.v[i] > b.v[i] ? 0xffff : 0; }); }
inline V select(V m, V yes, V no) { return lanes([&](int i) { return (m.v[i] & yes.v[i]) | (~m.v[i] & no.v[i]); }); }
inline V alphaOf(V a) { return lanes([&](int i) { return a.v[i < 4 ? 3 : 7]; }); }
inline void load(const uint8_t* p, V& lo, V& hi) {
    lo = lanes([&](int i) { return p[i]; });
    hi = lanes([&](int i) { return p[8 + i]; });
}
inline blend::Coverage coverageOf(const uint8_t* p, V*) {
    bool opaque = true, clear = true;
    for (int i = 0; i < 16; ++i) {
        if (i % 4 == 3 && p[i] != 255) opaque = false;
        if (p[i] != 0) clear = false;
    }
    return opaque ? blend::Coverage::Opaque : clear ? blend::Coverage::Clear : blend::Coverage::Mixed;
}
inline void store(uint8_t* p, V lo, V hi) {
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<uint8_t>(std::min<int>(255, lo.v[i]));
        p[8 + i] = static_cast<uint8_t>(std::min<int>(255, hi.v[i]));
    }
}
#endif

// The modes that divide, on straight colours in floating point:
//   R = S (1 - Da) + D (1 - Sa) + Sa Da B(D / Da, S / Sa).
template <float (*B)(float cb, float cs)>
void floatRow(const uint8_t* __restrict s, uint8_t* __restrict d, int width) {
    constexpr float k = 1.0f / 255;
    for (int x = 0; x < width; ++x, s += 4, d += 4) {
        const float sa = s[3] * k, da = d[3] * k;
        for (int c = 0; c < 3; ++c) {
            const float sc = s[c] * k, dc = d[c] * k;
            // Undoes the premultiplication. Zero alpha has no colour to recover and would divide
            // by zero, and the cap keeps a channel larger than its alpha within 1.
            const float cs = sa > 0 ? std::min(1.0f, sc / sa) : 0, cb = da > 0 ? std::min(1.0f, dc / da) : 0;
            const float r = sc * (1 - da) + dc * (1 - sa) + sa * da * B(cb, cs);
            // The cast truncates, so the added half rounds to nearest: 127.6 becomes 128.1 and is
            // stored as 128.
            d[c] = static_cast<uint8_t>(std::clamp(r * 255 + 0.5f, 0.0f, 255.0f));
        }
        // The alpha of the two shapes combined: 128 over 128 gives 128 + 128 - 64.25 = 191.75,
        // stored as 192.
        d[3] = static_cast<uint8_t>(std::clamp((sa + da - sa * da) * 255 + 0.5f, 0.0f, 255.0f));
    }
}

// The backdrop is tested first, so black stays black even under a full source; the second test
// keeps 1 - cs from being zero. A backdrop of 0.25 under 0.5 gives 0.5.
float colorDodge(float cb, float cs) { return cb <= 0 ? 0 : cs >= 1 ? 1 : std::min(1.0f, cb / (1 - cs)); }
// Mirrors the dodge: a white backdrop stays white even when cs is 0, and the cs test guards the
// division. A backdrop of 0.75 under 0.5 gives 0.5.
float colorBurn(float cb, float cs) { return cb >= 1 ? 1 : cs <= 0 ? 0 : 1 - std::min(1.0f, (1 - cb) / cs); }
float softLight(float cb, float cs) {
    if (cs <= 0.5f) return cb - (1 - 2 * cs) * cb * (1 - cb);
    // The polynomial and the square root meet at 0.25, where both give 0.5, so there is no step in
    // tone. A source of exactly 0.5 leaves the backdrop unchanged.
    float dd = cb <= 0.25f ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
    return cb + (2 * cs - 1) * (dd - cb);
}

// Per byte, with e = max(0, Sa + Da - 1) the alpha that overflows:
//   R = S + D - e, floored at 0 = sat(sat(S - sat(e - D)) + sat(D - e))
// (sat: saturating byte arithmetic). The same holds for alpha itself,
// where it gives min(1, Sa + Da), so all four bytes are treated alike.
inline uint8_t subsByte(int a, int b) { return static_cast<uint8_t>(std::max(0, a - b)); }
inline uint8_t addsByte(int a, int b) { return static_cast<uint8_t>(std::min(255, a + b)); }

// With both alphas 200, S = 100 and D = 50, e is 200 - 55 = 145. The colour becomes (100 - 95) + 0
// = 5, which is 100 + 50 - 145, and the alpha becomes 200 + 55 = 255.
void plusDarkerRow(const uint8_t* __restrict s, uint8_t* __restrict d, int width) {
    int x = 0;
#ifdef __SSE2__
    const __m128i ones = _mm_set1_epi8(static_cast<char>(0xff));
    // Copies the top byte of each word, its alpha, into all four bytes by doubling: first into two
    // bytes, then into four.
    auto spreadAlpha = [](__m128i v) {
        __m128i a = _mm_srli_epi32(v, 24);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
        return _mm_or_si128(a, _mm_slli_epi32(a, 16));
    };
    for (; x + 4 <= width; x += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
        // Flipping every bit of Da gives 255 - Da, so the saturating subtraction yields Sa + Da -
        // 255 or 0.
        __m128i e = _mm_subs_epu8(spreadAlpha(sv), _mm_xor_si128(spreadAlpha(dv), ones));
        __m128i r = _mm_adds_epu8(_mm_subs_epu8(sv, _mm_subs_epu8(e, dv)), _mm_subs_epu8(dv, e));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), r);
    }
#endif
    // Finishes the zero to three pixels the vector loop left, or the whole row without SSE2.
    for (; x < width; ++x) {
        const uint8_t* sp = s + 4 * x;
        uint8_t* dp = d + 4 * x;
        // Taken before the inner loop, which overwrites the destination alpha.
        const int e = subsByte(sp[3], 255 - dp[3]);
        for (int c = 0; c < 4; ++c) dp[c] = addsByte(subsByte(sp[c], subsByte(e, dp[c])), subsByte(dp[c], e));
    }
}

void plusLighterRow(const uint8_t* __restrict s, uint8_t* __restrict d, int width) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= width; x += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), _mm_adds_epu8(sv, dv));
    }
#endif
    // Counts bytes, not pixels, since alpha is added and capped just like the colours.
    for (int i = 4 * x; i < 4 * width; ++i) d[i] = addsByte(s[i], d[i]);
}

void copyRow(const uint8_t* __restrict s, uint8_t* __restrict d, int width) { std::memcpy(d, s, 4 * static_cast<size_t>(width)); }
// The source is ignored, yet compositeRowsOn still does nothing when it is null.
void clearRow(const uint8_t*, uint8_t* d, int width) { std::memset(d, 0, 4 * static_cast<size_t>(width)); }

bool hasAvx2() {
    // The processor is asked once, on the first call, and the answer is kept.
    static const bool avx2 = [] {
#if defined(__GNUC__) && defined(__x86_64__)
        return __builtin_cpu_supports("avx2") != 0;
#else
        return false;
#endif
    }();
    return avx2;
}

RowFn rowFunction(BlendMode mode) {
    const bool avx2 = hasAvx2();
    // The AVX2 row is looked up only when the processor supports it, since running those
    // instructions elsewhere would fault. A null result falls through to the next choice.
    if (RowFn row = avx2 ? blend::avx2RowFor(mode) : nullptr) return row;
    if (RowFn row = blend::vectorRowFor<V>(mode)) return row;
    switch (mode) {
        case BlendMode::ColorDodge: return floatRow<colorDodge>;
        case BlendMode::ColorBurn: return floatRow<colorBurn>;
        case BlendMode::SoftLight: return floatRow<softLight>;
        case BlendMode::Clear: return clearRow;
        case BlendMode::Copy: return copyRow;
        case BlendMode::PlusDarker: return plusDarkerRow;
        case BlendMode::PlusLighter: return plusLighterRow;
        default: return nullptr;  // hue, saturation, colour, luminosity
    }
}

// Every byte times alpha / 255.
void scaleRow(const uint8_t* s, uint8_t* out, int width, uint32_t alpha) {
    // Chosen once and kept, as the choice depends on the processor and not on the mode.
    static const blend::ScaleFn row = [] {
        blend::ScaleFn avx2 = hasAvx2() ? blend::avx2ScaledRow() : nullptr;
        return avx2 ? avx2 : blend::scaledRow<V>;
    }();
    row(s, out, width, alpha);
}

}  // namespace

// Uses the same lookup as the compositing itself, so the answer cannot disagree with what
// compositeRows does.
bool hasBlendKernel(BlendMode mode) { return rowFunction(mode) != nullptr; }

namespace {

void compositeRowsOn(bool bands, BlendMode mode, const uint8_t* src, size_t srcStride, uint8_t* dst,
                     size_t dstStride, int width, int height, uint32_t alpha) {
    RowFn row = rowFunction(mode);
    // A mode without a kernel leaves dst untouched and reports nothing, so callers should ask
    // hasBlendKernel first.
    if (!row || !src || !dst || width <= 0 || height <= 0) return;
    alpha = std::min(alpha, 255u);
    std::vector<uint8_t> scaledRow;
    if (alpha < 255 && srcStride == 0) {  // one row: scale it once
        scaledRow.resize(4 * static_cast<size_t>(width));
        scaleRow(src, scaledRow.data(), width, alpha);
        src = scaledRow.data();
        // Full opacity from here on, or the bands would scale the already scaled row again.
        alpha = 255;
    }
    auto band = [&](int y0, int y1) {
        // Each band has its own scratch row because bands may run on different threads. At full
        // opacity it stays empty and the source is read directly.
        std::vector<uint8_t> scaled(alpha < 255 ? 4 * static_cast<size_t>(width) : 0);
        for (int y = y0; y < y1; ++y) {
            // A stride of 0 makes this offset 0 for every y, which is how one row serves the whole
            // height.
            const uint8_t* s = src + static_cast<size_t>(y) * srcStride;
            if (alpha < 255) {
                scaleRow(s, scaled.data(), width, alpha);
                s = scaled.data();
            }
            row(s, dst + static_cast<size_t>(y) * dstStride, width);
        }
    };
    // Each row is blended independently of the others, so bands may finish in any order as long as
    // the destination rows do not overlap.
    if (bands) parallelBands(height, width, band);
    else band(0, height);
}

}  // namespace

void compositeRows(BlendMode mode, const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int width,
                   int height, uint32_t alpha) {
    compositeRowsOn(true, mode, src, srcStride, dst, dstStride, width, height, alpha);
}

void compositeRowsHere(BlendMode mode, const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride,
                       int width, int height, uint32_t alpha) {
    compositeRowsOn(false, mode, src, srcStride, dst, dstStride, width, height, alpha);
}

void compositePlusDarker(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int width, int height) {
    // Alpha is left at its default of 255, so no scaling takes place.
    compositeRows(BlendMode::PlusDarker, src, srcStride, dst, dstStride, width, height);
}

}  // namespace graphics
