/*
 * Converts picture rows between premultiplied words and straight floats, rounds or clamps float
 * rows in place, and supplies output pictures. Each row function carries one index through its
 * paths: the AVX2 helper handles whole groups and returns how far it got, an SSE2 loop, where
 * there is one, goes on in fours, and the scalar loop finishes. The paths share their arithmetic,
 * so where a row is split does not show in the picture. Processor support is looked up once and
 * cached; the AVX-512 hold-back flag is the only state that changes later.
 */
#include "platform/imaging/Pixels.h"

#include <atomic>

#include "platform/imaging/PixelsAvx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// Per-function targets and __builtin_cpu_supports need this compiler and processor family.
// PixelsAvx2.h guards its helpers with the same condition, and opaque8 is used below, so the two
// conditions must stay in step.
#define VELTA_PIXELS_AVX2 1
#endif

namespace imaging {
namespace {

// One pixel, scalar: the reference the vector paths match bit for bit.
inline void unpackPixel(uint32_t word, float* dst) {
    int32_t px = static_cast<int32_t>(word);
    // Shifting a negative int copies the sign bit down, so alphas from 128 up need the mask to
    // come out as 128..255.
    int32_t a = (px >> 24) & 0xff;
    // A zero alpha gives factor 0, so the colours become 0 instead of infinity or NaN. With alpha
    // 128, a stored red of 64 becomes 64 / 128 = 0.5.
    float k = a ? 1.f / static_cast<float>(a) : 0.f;
    dst[0] = static_cast<float>((px >> 16) & 0xff) * k;
    dst[1] = static_cast<float>((px >> 8) & 0xff) * k;
    dst[2] = static_cast<float>(px & 0xff) * k;
    dst[3] = static_cast<float>(a) * (1.f / 255.f);
}

// Colours are scaled by the rounded 8-bit alpha, not the float one, so no level exceeds its alpha
// and unpacking divides by the same number. For (0.5, 0, 0, 0.5), alpha is 127.5 + 0.5 = 128 and
// red is 64 + 0.5, cut to 64: the word is 0x80400000.
inline uint32_t packPixel(const float* src) {
    int32_t ai = static_cast<int32_t>(clamp01(src[3]) * 255.f + 0.5f);
    float af = static_cast<float>(ai);
    int32_t r = static_cast<int32_t>(clamp01(src[0]) * af + 0.5f);
    int32_t g = static_cast<int32_t>(clamp01(src[1]) * af + 0.5f);
    int32_t b = static_cast<int32_t>(clamp01(src[2]) * af + 0.5f);
    return static_cast<uint32_t>((ai << 24) | (r << 16) | (g << 8) | b);
}

// packPixel then unpackPixel, without the words between.
inline void roundPixel(float* q) {
    // Alpha must be rounded before the colours, which are measured in steps of 1 / af. At alpha
    // 0.5, af is 128, and a red of 0.3 becomes level 38, then 38 / 128 = 0.296875.
    const float af = static_cast<float>(static_cast<int32_t>(clamp01(q[3]) * 255.f + 0.5f));
    const float k = af != 0.f ? 1.f / af : 0.f;
    for (int c = 0; c < 3; ++c) q[c] = static_cast<float>(static_cast<int32_t>(clamp01(q[c]) * af + 0.5f)) * k;
    q[3] = af * (1.f / 255.f);
}

#if defined(VELTA_PIXELS_AVX2)
// Two pixels a step, lane for lane the operations of roundPixel.
[[gnu::target("avx2")]] int roundRowAvx2(float* p, int count) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.f), half = _mm256_set1_ps(0.5f);
    const __m256 full = _mm256_set1_ps(255.f), inv255 = _mm256_set1_ps(1.f / 255.f);
    // _mm256_set_epi32 lists the highest lane first, so the all-ones masks fall on lanes 3 and 7,
    // the alphas of the two pixels.
    const __m256 alphaLane = _mm256_castsi256_ps(_mm256_set_epi32(-1, 0, 0, 0, -1, 0, 0, 0));
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m256 v = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(p + 4 * i), zero), one);
        // 0xff repeats lane 3 within each half, giving every lane its own pixel's alpha.
        const __m256 a = _mm256_shuffle_ps(v, v, 0xff);
        // Adding 0.5 and truncating matches the scalar cast. A rounding conversion would by
        // default take halves to even: 0.5 at alpha 129 is 64.5, which must become 65, not 64.
        const __m256 af = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(a, full), half)));
        // The alpha lanes hold a product of no use here; the blend below replaces them with af /
        // 255.
        const __m256 levels = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(v, af), half)));
        // 1 / 255 for two opaque pixels (what the division gives), without dividing.
        const bool opaque = _mm256_movemask_ps(_mm256_cmp_ps(af, full, _CMP_EQ_OQ)) == 0xff;
        // Dividing by a zero alpha gives infinity; the mask turns it into 0, as the scalar test
        // does.
        const __m256 k = opaque ? inv255 : _mm256_and_ps(_mm256_div_ps(one, af), _mm256_cmp_ps(af, zero, _CMP_NEQ_UQ));
        const __m256 colour = _mm256_mul_ps(levels, k), alpha = _mm256_mul_ps(af, inv255);
        _mm256_storeu_ps(p + 4 * i, _mm256_blendv_ps(colour, alpha, alphaLane));
    }
    // The number of pixels done, a multiple of the step; the caller continues from there.
    return i;
}

// Where the processor has AVX2, eight pixels a step, two to a register
// (one per 128-bit half): lane for lane the operations of the four-pixel
// paths below, so the results are the same.
[[gnu::target("avx2")]] int unpackRowAvx2(const uint32_t* src, float* dst, int count) {
    const __m256 one = _mm256_set1_ps(1.f), inv255 = _mm256_set1_ps(1.f / 255.f);
    const __m256 alphaLane = _mm256_castsi256_ps(_mm256_set_epi32(-1, 0, 0, 0, -1, 0, 0, 0));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256 alphas = _mm256_cvtepi32_ps(_mm256_srli_epi32(words, 24));
        // 1 / a (1 / 255 for eight opaque pixels, what the division gives), 0 where a = 0.
        const __m256 k = opaque8(words) ? inv255
                                        : _mm256_and_ps(_mm256_div_ps(one, alphas), _mm256_cmp_ps(alphas, _mm256_setzero_ps(), _CMP_NEQ_UQ));
        for (int p = 0; p < 4; ++p) {
            const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i + 2 * p));
            const __m256 bgra = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(two));
            // In memory a word's bytes run blue, green, red, alpha; this swaps blue and red and
            // leaves alpha in place.
            const __m256 rgba = _mm256_shuffle_ps(bgra, bgra, _MM_SHUFFLE(3, 0, 1, 2));
            // Spreads the factor of pixel 2p over the low half and that of 2p + 1 over the high
            // half: for p = 1, lanes 0-3 take k[2] and lanes 4-7 take k[3].
            const __m256i pick = _mm256_set_epi32(2 * p + 1, 2 * p + 1, 2 * p + 1, 2 * p + 1, 2 * p, 2 * p, 2 * p, 2 * p);
            const __m256 ks = _mm256_permutevar8x32_ps(k, pick);
            const __m256 scale = _mm256_or_ps(_mm256_andnot_ps(alphaLane, ks), _mm256_and_ps(alphaLane, inv255));
            _mm256_storeu_ps(dst + 4 * (i + 2 * p), _mm256_mul_ps(rgba, scale));
        }
    }
    return i;
}

[[gnu::target("avx2")]] int packRowAvx2(const float* src, uint32_t* dst, int count) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.f), half = _mm256_set1_ps(0.5f);
    const __m256 full = _mm256_set1_ps(255.f);
    const __m256 alphaLane = _mm256_castsi256_ps(_mm256_set_epi32(-1, 0, 0, 0, -1, 0, 0, 0));
    // Lane n of the result takes the source lane named here, counted from the right: 0, 4, 1, 5,
    // 2, 6, 3, 7. With pixels 0 2 4 6 in the low half and 1 3 5 7 in the high half, that restores
    // 0 to 7.
    const __m256i order = _mm256_set_epi32(7, 3, 6, 2, 5, 1, 4, 0);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i bgra[4];
        for (int p = 0; p < 4; ++p) {
            const __m256 v = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(src + 4 * (i + 2 * p)), zero), one);
            const __m256 a = _mm256_shuffle_ps(v, v, 0xff);
            const __m256 af = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(a, full), half)));
            const __m256 scale = _mm256_or_ps(_mm256_andnot_ps(alphaLane, af), _mm256_and_ps(alphaLane, full));
            const __m256i levels = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(v, scale), half));
            bgra[p] = _mm256_shuffle_epi32(levels, _MM_SHUFFLE(3, 0, 1, 2));
        }
        // Halves hold pixels 0 2 4 6 and 1 3 5 7 after packing: put them in order.
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(bgra[0], bgra[1]), _mm256_packs_epi32(bgra[2], bgra[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permutevar8x32_epi32(packed, order));
    }
    return i;
}

// Here count is in floats, so a step covers two pixels. The value must be the first operand of the
// max: the instruction returns its second operand when either is NaN, and swapping them would end
// in 1 instead of 0.
[[gnu::target("avx2")]] int clampRowAvx2(float* values, int count) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.f);
    int i = 0;
    for (; i + 8 <= count; i += 8)
        _mm256_storeu_ps(values + i, _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(values + i), zero), one));
    return i;
}

#endif

}  // namespace

// Guards the helpers built for AVX2, whose instructions would fault on a processor without them.
// The answer is cached because the row functions ask at every call.
bool hasAvx2() {
#if defined(VELTA_PIXELS_AVX2)
    // The kernels' vector paths use fused multiply-adds where their scalar
    // loops use std::fma.
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
#else
    return false;
#endif
}

namespace {
// Relaxed ordering is enough, as the flag announces no other data.
std::atomic<bool> avx512HeldBack{false};
}  // namespace

bool hasAvx512() {
#if defined(VELTA_PIXELS_AVX2)
    // Including hasAvx2 means a true answer also promises FMA, which functions built with
    // VELTA_AVX512 may use.
    static const bool has = hasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    // The flag is read outside the cached value, so holding back still works after the first call.
    // Code that has already asked keeps its answer.
    return has && !avx512HeldBack.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

void holdBackAvx512(bool held) { avx512HeldBack.store(held, std::memory_order_relaxed); }

// The vector paths work on four pixels at a time, one pixel per 4-float
// register, with the same operations in the same order as the scalar
// pixel functions (1 / a by division, then one multiply), so results are
// identical.
void unpackRow(const uint32_t* src, float* dst, int count) {
    // Counts finished pixels across the paths. With AVX2 and a count of 15, the first path does 8,
    // the SSE2 loop 4 and the scalar loop 3; a count of 0 touches nothing.
    int i = 0;
#if defined(VELTA_PIXELS_AVX2)
    if (hasAvx2()) i = unpackRowAvx2(src, dst, count);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128 one = _mm_set1_ps(1.f);
    const __m128 inv255 = _mm_set1_ps(1.f / 255.f);
    const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    for (; i + 4 <= count; i += 4) {
        __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128 alphas = _mm_cvtepi32_ps(_mm_srli_epi32(words, 24));
        // 1 / a, and 0 where a = 0.
        __m128 k = _mm_and_ps(_mm_div_ps(one, alphas), _mm_cmpneq_ps(alphas, _mm_setzero_ps()));
        // Interleaving with zeros widens the unsigned bytes to 16 and then 32 bits, leaving one
        // pixel in each px entry, in order.
        __m128i lo = _mm_unpacklo_epi8(words, zero), hi = _mm_unpackhi_epi8(words, zero);
        __m128i px[4] = {_mm_unpacklo_epi16(lo, zero), _mm_unpackhi_epi16(lo, zero), _mm_unpacklo_epi16(hi, zero),
                         _mm_unpackhi_epi16(hi, zero)};
        // These constants repeat lane 0, 1, 2 or 3, so ks[p] holds pixel p's factor in all its
        // lanes.
        __m128 ks[4] = {_mm_shuffle_ps(k, k, 0x00), _mm_shuffle_ps(k, k, 0x55), _mm_shuffle_ps(k, k, 0xaa),
                        _mm_shuffle_ps(k, k, 0xff)};
        for (int p = 0; p < 4; ++p) {
            __m128 bgra = _mm_cvtepi32_ps(px[p]);
            __m128 rgba = _mm_shuffle_ps(bgra, bgra, _MM_SHUFFLE(3, 0, 1, 2));
            // Colour lanes times 1 / a, the alpha lane times 1 / 255.
            __m128 scale = _mm_or_ps(_mm_andnot_ps(alphaLane, ks[p]), _mm_and_ps(alphaLane, inv255));
            _mm_storeu_ps(dst + 4 * (i + p), _mm_mul_ps(rgba, scale));
        }
    }
#endif
    for (; i < count; ++i) unpackPixel(src[i], dst + 4 * i);
}

// A pixel whose alpha rounds to 0 packs to the word 0, so its float colours cannot be recovered by
// unpacking.
void packRow(const float* src, uint32_t* dst, int count) {
    int i = 0;
#if defined(VELTA_PIXELS_AVX2)
    if (hasAvx2()) i = packRowAvx2(src, dst, count);
#endif
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f), half = _mm_set1_ps(0.5f);
    const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    const __m128 full = _mm_set1_ps(255.f);
    for (; i + 4 <= count; i += 4) {
        __m128i bgra[4];
        for (int p = 0; p < 4; ++p) {
            __m128 v = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(src + 4 * (i + p)), zero), one);
            __m128 a = _mm_shuffle_ps(v, v, 0xff);
            __m128 af = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(a, full), half)));
            // Colour lanes times the 8-bit alpha, the alpha lane times 255.
            __m128 scale = _mm_or_ps(_mm_andnot_ps(alphaLane, af), _mm_and_ps(alphaLane, full));
            __m128i levels = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, scale), half));
            bgra[p] = _mm_shuffle_epi32(levels, _MM_SHUFFLE(3, 0, 1, 2));
        }
        // The levels lie in 0..255, so the saturation of both packs changes nothing, and within a
        // single 128-bit register the pixels stay in order.
        __m128i words = _mm_packus_epi16(_mm_packs_epi32(bgra[0], bgra[1]), _mm_packs_epi32(bgra[2], bgra[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), words);
    }
#endif
    for (; i < count; ++i) dst[i] = packPixel(src + 4 * i);
}

void roundToLevels(float* rgba, int count) {
    int i = 0;
#if defined(VELTA_PIXELS_AVX2)
    if (hasAvx2()) i = roundRowAvx2(rgba, count);
#endif
    // Takes the last pixel of an odd count after AVX2, or the whole row without it; there is no
    // SSE2 path here.
    for (; i < count; ++i) roundPixel(rgba + 4 * i);
}

void clampRow(float* values, int count) {
    int i = 0;
#if defined(VELTA_PIXELS_AVX2)
    if (hasAvx2()) i = clampRowAvx2(values, count);
#endif
#if defined(__SSE2__)
    // max with 0, then min with 1: clamp01 for every number (a NaN becomes 0).
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f);
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps(values + i, _mm_min_ps(_mm_max_ps(_mm_loadu_ps(values + i), zero), one));
#endif
    for (; i < count; ++i) values[i] = clamp01(values[i]);
}

graphics::ImagePtr outputSized(int width, int height, double scale, graphics::Orientation orientation,
                               const graphics::ImagePtr& reuse) {
    // A null reuse or one of another size is passed over for a new picture. A reused one comes
    // back as the same object with its old pixels.
    graphics::ImagePtr out = reuse && reuse->pixelWidth() == width && reuse->pixelHeight() == height
                                 ? reuse
                                 : graphics::Image::createForOverwrite(width, height, scale);
    if (!out) return nullptr;
    // A reused picture still carries the scale and orientation of its last use, so both are set
    // again.
    out->setScale(scale);
    out->setOrientation(orientation);
    return out;
}

graphics::ImagePtr outputLike(const graphics::Image& input, const graphics::ImagePtr& reuse) {
    return outputSized(input.pixelWidth(), input.pixelHeight(), input.scale(), input.orientation(), reuse);
}

}  // namespace imaging
