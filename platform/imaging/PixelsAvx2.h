#pragma once
// AVX2 helpers for per-pixel kernels on straight RGBA float rows: eight
// pixels are read as one register per channel (and written back), so a
// kernel computes with the same operations, in the same order, as its
// scalar loop and gets the same values. Only call these from functions
// built for AVX2 (and FMA, for the fused helpers) and chosen at run time
// through hasAvx2(), which requires both.

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VELTA_IMAGING_AVX2 1

namespace imaging {

// Eight pixels as channels; lanes hold the pixels in the order
// 0 2 4 6 1 3 5 7, which is all the same to a per-pixel kernel.
struct Pixels8 {
    __m256 r, g, b, a;
};

// The 4 x 4 transpose inside each 128-bit half: pixels to channels and,
// done again, channels back to pixels.
[[gnu::target("avx2")]] inline void transpose8(__m256& v0, __m256& v1, __m256& v2, __m256& v3) {
    const __m256 t0 = _mm256_unpacklo_ps(v0, v1), t1 = _mm256_unpackhi_ps(v0, v1);
    const __m256 t2 = _mm256_unpacklo_ps(v2, v3), t3 = _mm256_unpackhi_ps(v2, v3);
    v0 = _mm256_shuffle_ps(t0, t2, 0x44);
    v1 = _mm256_shuffle_ps(t0, t2, 0xee);
    v2 = _mm256_shuffle_ps(t1, t3, 0x44);
    v3 = _mm256_shuffle_ps(t1, t3, 0xee);
}

[[gnu::target("avx2")]] inline Pixels8 loadPixels8(const float* rgba) {
    Pixels8 p{_mm256_loadu_ps(rgba), _mm256_loadu_ps(rgba + 8), _mm256_loadu_ps(rgba + 16), _mm256_loadu_ps(rgba + 24)};
    transpose8(p.r, p.g, p.b, p.a);
    return p;
}

[[gnu::target("avx2")]] inline void storePixels8(Pixels8 p, float* rgba) {
    transpose8(p.r, p.g, p.b, p.a);
    _mm256_storeu_ps(rgba, p.r);
    _mm256_storeu_ps(rgba + 8, p.g);
    _mm256_storeu_ps(rgba + 16, p.b);
    _mm256_storeu_ps(rgba + 24, p.a);
}

// The lanes of a Pixels8 loaded from, or packed from, interleaved pixels
// hold pixels 0 2 4 6 1 3 5 7; permuting by this puts them back in order.
[[gnu::target("avx2")]] inline __m256i pixelOrder8() { return _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7); }

// Pixels i..i + 7 of planes of red, green, blue and alpha, and back.
[[gnu::target("avx2")]] inline Pixels8 loadPlanes8(float* const* planes, int i) {
    return {_mm256_loadu_ps(planes[0] + i), _mm256_loadu_ps(planes[1] + i), _mm256_loadu_ps(planes[2] + i),
            _mm256_loadu_ps(planes[3] + i)};
}

[[gnu::target("avx2")]] inline void storePlanes8(const Pixels8& p, float* const* planes, int i) {
    _mm256_storeu_ps(planes[0] + i, p.r);
    _mm256_storeu_ps(planes[1] + i, p.g);
    _mm256_storeu_ps(planes[2] + i, p.b);
    _mm256_storeu_ps(planes[3] + i, p.a);
}

// Red, green and blue of pixels i..i + 7 of planes, and back; alpha is
// neither read (it comes back 0) nor written.
[[gnu::target("avx2")]] inline Pixels8 loadColours8(float* const* planes, int i) {
    return {_mm256_loadu_ps(planes[0] + i), _mm256_loadu_ps(planes[1] + i), _mm256_loadu_ps(planes[2] + i),
            _mm256_setzero_ps()};
}

[[gnu::target("avx2")]] inline void storeColours8(const Pixels8& p, float* const* planes, int i) {
    _mm256_storeu_ps(planes[0] + i, p.r);
    _mm256_storeu_ps(planes[1] + i, p.g);
    _mm256_storeu_ps(planes[2] + i, p.b);
}

// Each value clamped to 0..1 as clampRow does it (a NaN becomes 0).
[[gnu::target("avx2")]] inline __m256 clamp01x8(__m256 v) {
    return _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.f));
}

[[gnu::target("avx2")]] inline void clampPixels8(Pixels8& p) {
    p.r = clamp01x8(p.r);
    p.g = clamp01x8(p.g);
    p.b = clamp01x8(p.b);
    p.a = clamp01x8(p.a);
}

[[gnu::target("avx2")]] inline void clampColours8(Pixels8& p) {
    p.r = clamp01x8(p.r);
    p.g = clamp01x8(p.g);
    p.b = clamp01x8(p.b);
}

// a + (b - a) * t, as mix() computes it.
[[gnu::target("avx2")]] inline __m256 mix8(__m256 a, __m256 b, __m256 t) {
    return _mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(b, a), t));
}

// k v, for each lane.
[[gnu::target("avx2")]] inline __m256 scaled8(float k, __m256 v) { return _mm256_mul_ps(_mm256_set1_ps(k), v); }

// (kr r + kg g) + kb b, as the scalar weighted sums compute it.
[[gnu::target("avx2")]] inline __m256 weighted8(const Pixels8& p, float kr, float kg, float kb) {
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(kr), p.r), _mm256_mul_ps(_mm256_set1_ps(kg), p.g)),
                         _mm256_mul_ps(_mm256_set1_ps(kb), p.b));
}

// fusedWeighted for each lane: fma(kb, b, fma(kg, g, kr r)). Kernels
// broadcast their weights before their loop (and copy the plane pointers
// into locals): a store to a plane could alias weights or pointers read
// through a pointer, which would then be read again at every step.
[[gnu::target("avx2,fma")]] inline __m256 fusedWeighted8(const Pixels8& p, __m256 kr, __m256 kg, __m256 kb) {
    return _mm256_fmadd_ps(kb, p.b, _mm256_fmadd_ps(kg, p.g, _mm256_mul_ps(kr, p.r)));
}

// A channel of eight pixels times `scale` (their 8-bit alphas, or 255),
// rounded to whole levels as packing rounds it.
[[gnu::target("avx2")]] inline __m256i levels8(__m256 v, __m256 scale) {
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(clamp01x8(v), scale), _mm256_set1_ps(0.5f)));
}

// Eight pixels rounded to levels as roundToLevels rounds them (packed to
// words and read back), lane for lane its operations.
[[gnu::target("avx2")]] inline void roundPixels8(Pixels8& p) {
    const __m256 af = _mm256_cvtepi32_ps(levels8(p.a, _mm256_set1_ps(255.f)));
    const __m256 k = _mm256_and_ps(_mm256_div_ps(_mm256_set1_ps(1.f), af),
                                   _mm256_cmp_ps(af, _mm256_setzero_ps(), _CMP_NEQ_UQ));
    p.r = _mm256_mul_ps(_mm256_cvtepi32_ps(levels8(p.r, af)), k);
    p.g = _mm256_mul_ps(_mm256_cvtepi32_ps(levels8(p.g, af)), k);
    p.b = _mm256_mul_ps(_mm256_cvtepi32_ps(levels8(p.b, af)), k);
    p.a = _mm256_mul_ps(af, _mm256_set1_ps(1.f / 255.f));
}

// Eight pixels packed to premultiplied words as packRow packs them, in
// the pixels' lane order.
[[gnu::target("avx2")]] inline __m256i packPixels8(const Pixels8& p) {
    const __m256i alpha = levels8(p.a, _mm256_set1_ps(255.f));
    const __m256 af = _mm256_cvtepi32_ps(alpha);
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(alpha, 24), _mm256_slli_epi32(levels8(p.r, af), 16)),
                           _mm256_or_si256(_mm256_slli_epi32(levels8(p.g, af), 8), levels8(p.b, af)));
}

// table[i] and table[i + 1] for each of eight indices into 32-bit
// entries, each pair read by one 64-bit element of a gather: half the
// elements of two 32-bit gathers. table[i + 1] must be readable.
[[gnu::target("avx2")]] inline void gatherPairs8(const void* table, __m256i i, __m256i& lo, __m256i& hi) {
    const auto* base = static_cast<const long long*>(table);
    // Lanes 0-3 and 4-7 as (table[i], table[i + 1]) pairs.
    const __m256 a = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(i), 4));
    const __m256 b = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_extracti128_si256(i, 1), 4));
    // Halves hold lanes 0 1 4 5 and 2 3 6 7: put them in order.
    lo = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88)), 0xd8);
    hi = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xdd)), 0xd8);
}

[[gnu::target("avx2")]] inline void gatherPairs8(const float* table, __m256i i, __m256& lo, __m256& hi) {
    __m256i l, h;
    gatherPairs8(static_cast<const void*>(table), i, l, h);
    lo = _mm256_castsi256_ps(l);
    hi = _mm256_castsi256_ps(h);
}

// Channel `shift` of eight words as unpackRow gives it for opaque pixels:
// the level times 1 / 255.
[[gnu::target("avx2")]] inline __m256 opaqueChannel8(__m256i words, int shift) {
    const __m256i level = _mm256_and_si256(_mm256_srli_epi32(words, shift), _mm256_set1_epi32(0xff));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(level), _mm256_set1_ps(1.f / 255.f));
}

// Whether all eight words are opaque pixels.
[[gnu::target("avx2")]] inline bool opaque8(__m256i words) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(words, 24), _mm256_set1_epi32(0xff))) == -1;
}

// Eight opaque pixels from their words with the values unpackRow gives
// them (alpha 1), lane i holding pixel i; false when one is not opaque.
[[gnu::target("avx2")]] inline bool loadOpaque8(const uint32_t* words, Pixels8& p) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
    if (!opaque8(w)) return false;
    p = {opaqueChannel8(w, 16), opaqueChannel8(w, 8), opaqueChannel8(w, 0), _mm256_set1_ps(1.f)};
    return true;
}

// Eight straight values as packRow's levels for pixels whose alpha packs
// to 255.
[[gnu::target("avx2")]] inline __m256i opaqueLevels8(__m256 v) {
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(clamp01x8(v), _mm256_set1_ps(255.f)), _mm256_set1_ps(0.5f)));
}

// The words packRow gives eight pixels whose alpha packs to 255 (an alpha
// of at least 1 - 0.5 / 255), lane i to word i.
[[gnu::target("avx2")]] inline __m256i packOpaque8(__m256 r, __m256 g, __m256 b) {
    const __m256i rg = _mm256_or_si256(_mm256_slli_epi32(opaqueLevels8(r), 16), _mm256_slli_epi32(opaqueLevels8(g), 8));
    return _mm256_or_si256(_mm256_or_si256(rg, opaqueLevels8(b)), _mm256_set1_epi32(static_cast<int>(0xff000000u)));
}

// AVX-512 forms of the planar helpers, sixteen pixels a step, lane i
// holding pixel i. Only call these from functions built with
// VELTA_AVX512 and chosen at run time through hasAvx512().
#define VELTA_AVX512 [[gnu::target("avx512f,avx512bw,avx512dq,avx512vl,avx2,fma")]]

// Around code that uses the AVX-512 intrinsics: GCC 12's start from a
// deliberately undefined register, which its uninitialised-value warnings
// take for a fault.
#if defined(__GNUC__) && !defined(__clang__)
#define VELTA_AVX512_CODE_BEGIN                                       \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wuninitialized\"") \
        _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
#define VELTA_AVX512_CODE_END _Pragma("GCC diagnostic pop")
#else
#define VELTA_AVX512_CODE_BEGIN
#define VELTA_AVX512_CODE_END
#endif

struct Colours16 {
    __m512 r, g, b;
};

// Red, green and blue of pixels i..i + 15 of planes, and back.
VELTA_AVX512 inline Colours16 loadColours16(float* const* planes, int i) {
    return {_mm512_loadu_ps(planes[0] + i), _mm512_loadu_ps(planes[1] + i), _mm512_loadu_ps(planes[2] + i)};
}

VELTA_AVX512 inline void storeColours16(const Colours16& p, float* const* planes, int i) {
    _mm512_storeu_ps(planes[0] + i, p.r);
    _mm512_storeu_ps(planes[1] + i, p.g);
    _mm512_storeu_ps(planes[2] + i, p.b);
}

// clamp01x8 for sixteen values (a NaN becomes 0).
VELTA_AVX512 inline __m512 clamp01x16(__m512 v) {
    return _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(1.f));
}

VELTA_AVX512 inline void clampColours16(Colours16& p) {
    p.r = clamp01x16(p.r);
    p.g = clamp01x16(p.g);
    p.b = clamp01x16(p.b);
}

// fusedWeighted8 for sixteen pixels: fma(kb, b, fma(kg, g, kr r)).
VELTA_AVX512 inline __m512 fusedWeighted16(const Colours16& p, __m512 kr, __m512 kg, __m512 kb) {
    return _mm512_fmadd_ps(kb, p.b, _mm512_fmadd_ps(kg, p.g, _mm512_mul_ps(kr, p.r)));
}

}  // namespace imaging
#endif

namespace imaging {
// Whether the processor runs the AVX2 paths: it has AVX2 and FMA.
bool hasAvx2();
// Whether the processor runs the AVX-512 paths: it has AVX-512 F, BW, DQ
// and VL as well, and they are not held back.
bool hasAvx512();
// Holds the AVX-512 paths back (true) or lets them run again, so tests can
// hold the AVX2 paths to the scalar loops on processors that have both.
void holdBackAvx512(bool held);
}  // namespace imaging
