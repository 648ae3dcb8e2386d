#include "platform/imaging/HighlightShadowFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

// The gain table's points: 1 / 65536 apart over the first and the last
// 1 / 64 of luma, where the gain bends most (towards black with shadows,
// towards white with highlights), 1 / 4096 apart between. Point j lies at
// luma j / 65536 up to 1024, (j - 960) / 4096 up to 4992, then
// (j + 59520) / 65536 up to kLastPoint at 1.
constexpr int kLastPoint = 6016;

double lumaAtPoint(int j) {
    if (j <= 1024) return j / 65536.0;
    if (j <= 4992) return (j - 960) / 4096.0;
    return (j + 59520) / 65536.0;
}

// Where luma l (in 0..1) falls among the points, as a fractional index:
// the least of the three pieces' lines but the near-white one, which takes
// over where it passes the middle one. Exactly j at each point's luma, and
// never decreasing. l * 4096 is exact, so a compiler fusing it with the
// addition gives the same value.
inline float pointOf(float l) {
    const float fine = l * 65536.f;
    return std::max(std::min(fine, l * 4096.f + 960.f), fine - 59520.f);
}

// Luma and the gain, with fused multiply-adds as the vector paths compute
// them (the same bits whether or not the processor has them).
inline float lumaOf(const float* q) { return fusedWeighted(kLumaR, kLumaG, kLumaB, q[0], q[1], q[2]); }

inline float gainOf(float luma, const float* t) {
    const float f = pointOf(clamp01(luma));
    const int k = std::min(static_cast<int>(f), kLastPoint - 1);
    return std::fma(t[k + 1] - t[k], f - static_cast<float>(k), t[k]);
}

#if defined(VELTA_IMAGING_AVX2)
// The vector paths' operations are those of lumaOf and gainOf, lane for
// lane (hasAvx2() also asks for fused multiply-adds).
[[gnu::target("avx2,fma")]] inline __m256 luma8(const Pixels8& q) {
    return _mm256_fmadd_ps(_mm256_set1_ps(kLumaB), q.b,
                           _mm256_fmadd_ps(_mm256_set1_ps(kLumaG), q.g, _mm256_mul_ps(_mm256_set1_ps(kLumaR), q.r)));
}

// t[k] and t[k + 1] for each lane's k (0 or more), one 64-bit load a
// lane: on this processor eight loads cost less than gathers. The indices
// come out two at a time.
[[gnu::target("avx2,fma")]] inline void loadPairs8(const float* t, __m256i k, __m256& lo, __m256& hi) {
    const __m128i k0123 = _mm256_castsi256_si128(k), k4567 = _mm256_extracti128_si256(k, 1);
    const auto k01 = static_cast<uint64_t>(_mm_cvtsi128_si64(k0123)), k23 = static_cast<uint64_t>(_mm_extract_epi64(k0123, 1));
    const auto k45 = static_cast<uint64_t>(_mm_cvtsi128_si64(k4567)), k67 = static_cast<uint64_t>(_mm_extract_epi64(k4567, 1));
    auto pairs = [t](uint64_t two) {
        const auto at = [t](uint64_t i) { return reinterpret_cast<const double*>(t + i); };
        return _mm_loadh_pd(_mm_load_sd(at(two & 0xffffffffu)), at(two >> 32));
    };
    // Lanes 0 1 4 5 and 2 3 6 7 as (t[k], t[k + 1]) pairs, so that taking
    // the even and the odd elements of both gives the lanes in order.
    const __m256d a = _mm256_set_m128d(pairs(k45), pairs(k01)), b = _mm256_set_m128d(pairs(k67), pairs(k23));
    lo = _mm256_shuffle_ps(_mm256_castpd_ps(a), _mm256_castpd_ps(b), 0x88);
    hi = _mm256_shuffle_ps(_mm256_castpd_ps(a), _mm256_castpd_ps(b), 0xdd);
}

// The gain of eight pixels from their luma, as gainOf.
[[gnu::target("avx2,fma")]] inline __m256 gain8(__m256 luma, const float* t) {
    const __m256 l = clamp01x8(luma), fine = _mm256_mul_ps(l, _mm256_set1_ps(65536.f));
    const __m256 f = _mm256_max_ps(
        _mm256_min_ps(fine, _mm256_add_ps(_mm256_mul_ps(l, _mm256_set1_ps(4096.f)), _mm256_set1_ps(960.f))),
        _mm256_sub_ps(fine, _mm256_set1_ps(59520.f)));
    const __m256i k = _mm256_min_epi32(_mm256_cvttps_epi32(f), _mm256_set1_epi32(kLastPoint - 1));
    __m256 lo, hi;
    loadPairs8(t, k, lo, hi);
    return _mm256_fmadd_ps(_mm256_sub_ps(hi, lo), _mm256_sub_ps(f, _mm256_cvtepi32_ps(k)), lo);
}

[[gnu::target("avx2,fma")]] inline void scale8(Pixels8& q, __m256 m) {
    q.r = _mm256_mul_ps(q.r, m);
    q.g = _mm256_mul_ps(q.g, m);
    q.b = _mm256_mul_ps(q.b, m);
}

// Where the gain is exactly 1, so that a pixel keeps its values: the
// steps k with k + 1 < first or k > last of the lifted points, as lumas
// under `below` or from `from` on (NaN where there is none). A step of
// margin on the dark side, as a luma just under a point may fall on it.
struct KeptLumas {
    float below, from;
    bool dark, light;  // whether there is such a range
};

KeptLumas keptLumas(std::pair<int, int> lifted) {
    const int first = lifted.first, last = lifted.second;
    const bool dark = first >= 3, light = last <= kLastPoint - 2;
    const float none = std::nanf("");
    return {dark ? static_cast<float>(lumaAtPoint(first - 2)) : none,
            light ? static_cast<float>(lumaAtPoint(last + 1)) : none, dark, light};
}

// keptLumas for eight lanes.
struct Kept {
    __m256 below, from;
    bool dark, light;
};

[[gnu::target("avx2,fma")]] Kept keptWhere(std::pair<int, int> lifted) {
    const KeptLumas k = keptLumas(lifted);
    return {_mm256_set1_ps(k.below), _mm256_set1_ps(k.from), k.dark, k.light};
}

// The lanes of eight pixels that keep their values by their luma, for a
// filter with the ranges `dark` and `light`.
template <bool dark, bool light>
[[gnu::target("avx2,fma")]] inline __m256 keptByLuma(__m256 luma, const Kept& kept) {
    if constexpr (!light) return _mm256_cmp_ps(luma, kept.below, _CMP_LT_OQ);
    if constexpr (!dark) return _mm256_cmp_ps(luma, kept.from, _CMP_GE_OQ);
    return _mm256_or_ps(_mm256_cmp_ps(luma, kept.below, _CMP_LT_OQ), _mm256_cmp_ps(luma, kept.from, _CMP_GE_OQ));
}

[[gnu::target("avx2,fma")]] int liftRowAvx2(const float* t, std::pair<int, int> lifted, float* p, int count, bool clamp) {
    const Kept kept = keptWhere(lifted);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 q = loadPixels8(p + 4 * i);
        const __m256 luma = luma8(q);
        if (_mm256_movemask_ps(keptByLuma<true, true>(luma, kept)) == 0xff) {
            if (!clamp) continue;
        } else {
            scale8(q, gain8(luma, t));
        }
        if (clamp) clampPixels8(q);
        storePixels8(q, p + 4 * i);
    }
    return i;
}

// Eight pixels a step; most steps of a picture keep their values, and
// when their colours lie within 0..1 clamping would not change them
// either, so they are not written back.
template <bool dark, bool light>
[[gnu::target("avx2,fma")]] void liftPlanesAvx2(const float* t, const Kept& kept, float* const* planes, int count) {
    const __m256i one = _mm256_set1_epi32(0x3f800000);  // the bits of 1.f
    for (int i = 0; i + 8 <= count; i += 8) {
        Pixels8 q = loadColours8(planes, i);
        // Colours' bits order as their values do from 0 up, and negative
        // values' come after all of those.
        const __m256i r = _mm256_castps_si256(q.r), g = _mm256_castps_si256(q.g), b = _mm256_castps_si256(q.b);
        const __m256i most = _mm256_max_epu32(_mm256_max_epu32(r, g), b);
        const __m256 within = _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_min_epu32(most, one), most));
        const __m256 luma = luma8(q);
        if (_mm256_movemask_ps(_mm256_and_ps(keptByLuma<dark, light>(luma, kept), within)) == 0xff) continue;
        // Lanes kept by their luma get a gain of exactly 1 here.
        scale8(q, gain8(luma, t));
        clampColours8(q);
        storeColours8(q, planes, i);
    }
}

[[gnu::target("avx2,fma")]] void liftPlanesAvx2(const float* t, std::pair<int, int> lifted, float* const* planes, int count) {
    const Kept kept = keptWhere(lifted);
    if (!kept.light)
        liftPlanesAvx2<true, false>(t, kept, planes, count);
    else if (!kept.dark)
        liftPlanesAvx2<false, true>(t, kept, planes, count);
    else
        liftPlanesAvx2<true, true>(t, kept, planes, count);
}

VELTA_AVX512_CODE_BEGIN

// t[k] and t[k + 1] for each of sixteen lanes' k, as loadPairs8 reads
// them: one 64-bit load a lane, the indices coming out two at a time.
VELTA_AVX512 inline void loadPairs16(const float* t, __m512i k, __m512& lo, __m512& hi) {
    auto pairs = [t](uint64_t two) {
        const auto at = [t](uint64_t i) { return reinterpret_cast<const double*>(t + i); };
        return _mm_loadh_pd(_mm_load_sd(at(two & 0xffffffffu)), at(two >> 32));
    };
    // Each 128-bit lane c of a and b holds the pairs of lanes 4c, 4c + 1
    // and 4c + 2, 4c + 3: their even and odd elements are the lanes in order.
    __m512d a = _mm512_setzero_pd(), b = _mm512_setzero_pd();
    const __m128i k0 = _mm512_castsi512_si128(k), k1 = _mm512_extracti32x4_epi32(k, 1),
                  k2 = _mm512_extracti32x4_epi32(k, 2), k3 = _mm512_extracti32x4_epi32(k, 3);
    const auto low = [](__m128i q) { return static_cast<uint64_t>(_mm_cvtsi128_si64(q)); };
    // SSE2 only: a lambda does not take its function's target.
    const auto high = [](__m128i q) { return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(q, q))); };
    a = _mm512_insertf64x2(a, pairs(low(k0)), 0);
    b = _mm512_insertf64x2(b, pairs(high(k0)), 0);
    a = _mm512_insertf64x2(a, pairs(low(k1)), 1);
    b = _mm512_insertf64x2(b, pairs(high(k1)), 1);
    a = _mm512_insertf64x2(a, pairs(low(k2)), 2);
    b = _mm512_insertf64x2(b, pairs(high(k2)), 2);
    a = _mm512_insertf64x2(a, pairs(low(k3)), 3);
    b = _mm512_insertf64x2(b, pairs(high(k3)), 3);
    lo = _mm512_shuffle_ps(_mm512_castpd_ps(a), _mm512_castpd_ps(b), 0x88);
    hi = _mm512_shuffle_ps(_mm512_castpd_ps(a), _mm512_castpd_ps(b), 0xdd);
}

// gain8 for sixteen pixels, lane for lane its operations.
VELTA_AVX512 inline __m512 gain16(__m512 luma, const float* t) {
    const __m512 l = clamp01x16(luma), fine = _mm512_mul_ps(l, _mm512_set1_ps(65536.f));
    const __m512 f = _mm512_max_ps(
        _mm512_min_ps(fine, _mm512_add_ps(_mm512_mul_ps(l, _mm512_set1_ps(4096.f)), _mm512_set1_ps(960.f))),
        _mm512_sub_ps(fine, _mm512_set1_ps(59520.f)));
    const __m512i k = _mm512_min_epi32(_mm512_cvttps_epi32(f), _mm512_set1_epi32(kLastPoint - 1));
    __m512 lo, hi;
    loadPairs16(t, k, lo, hi);
    return _mm512_fmadd_ps(_mm512_sub_ps(hi, lo), _mm512_sub_ps(f, _mm512_cvtepi32_ps(k)), lo);
}

// liftPlanesAvx2 sixteen pixels a step, lane for lane its operations; the
// last step (count is a multiple of 8) takes the lanes left under a mask.
template <bool dark, bool light>
VELTA_AVX512 void liftPlanesAvx512(const float* t, const KeptLumas& kept, float* const* planes, int count) {
    float *const rp = planes[0], *const gp = planes[1], *const bp = planes[2];
    const __m512i one = _mm512_set1_epi32(0x3f800000);  // the bits of 1.f
    const __m512 kr = _mm512_set1_ps(kLumaR), kg = _mm512_set1_ps(kLumaG), kb = _mm512_set1_ps(kLumaB);
    const __m512 below = _mm512_set1_ps(kept.below), from = _mm512_set1_ps(kept.from);
    for (int i = 0; i < count; i += 16) {
        const __mmask16 lanes = count - i >= 16 ? __mmask16(0xffff) : static_cast<__mmask16>((1u << (count - i)) - 1);
        Colours16 q{_mm512_maskz_loadu_ps(lanes, rp + i), _mm512_maskz_loadu_ps(lanes, gp + i),
                    _mm512_maskz_loadu_ps(lanes, bp + i)};
        // Colours' bits order as their values do from 0 up, and negative
        // values' come after all of those.
        const __m512i most = _mm512_max_epu32(_mm512_max_epu32(_mm512_castps_si512(q.r), _mm512_castps_si512(q.g)),
                                              _mm512_castps_si512(q.b));
        const __mmask16 within = _mm512_cmple_epu32_mask(most, one);
        const __m512 luma = fusedWeighted16(q, kr, kg, kb);
        __mmask16 keeps = 0;
        if constexpr (dark) keeps |= _mm512_cmp_ps_mask(luma, below, _CMP_LT_OQ);
        if constexpr (light) keeps |= _mm512_cmp_ps_mask(luma, from, _CMP_GE_OQ);
        if ((keeps & within & lanes) == lanes) continue;
        // Lanes kept by their luma get a gain of exactly 1.
        const __m512 m = gain16(luma, t);
        q = {_mm512_mul_ps(q.r, m), _mm512_mul_ps(q.g, m), _mm512_mul_ps(q.b, m)};
        clampColours16(q);
        _mm512_mask_storeu_ps(rp + i, lanes, q.r);
        _mm512_mask_storeu_ps(gp + i, lanes, q.g);
        _mm512_mask_storeu_ps(bp + i, lanes, q.b);
    }
}

VELTA_AVX512_CODE_END

void liftPlanesAvx512(const float* t, std::pair<int, int> lifted, float* const* planes, int count) {
    const KeptLumas kept = keptLumas(lifted);
    if (!kept.light)
        liftPlanesAvx512<true, false>(t, kept, planes, count);
    else if (!kept.dark)
        liftPlanesAvx512<false, true>(t, kept, planes, count);
    else
        liftPlanesAvx512<true, true>(t, kept, planes, count);
}
#endif

}  // namespace

HighlightShadowFilter::HighlightShadowFilter(double shadows, double highlights) {
    shadows_ = std::clamp(shadows, 0.0, 1.0);
    highlights_ = std::clamp(highlights, 0.0, 1.0);
    tabulate();
}

void HighlightShadowFilter::setShadows(double value) {
    shadows_ = std::clamp(value, 0.0, 1.0);
    tabulate();
}

void HighlightShadowFilter::setHighlights(double value) {
    highlights_ = std::clamp(value, 0.0, 1.0);
    tabulate();
}

void HighlightShadowFilter::tabulate() {
    const double es = 1.0 / (shadows_ + 1.0), eh = 1.0 / (2.0 - highlights_);
    gain_.resize(kLastPoint + 1);
    lifted_ = {kLastPoint + 1, -1};
    for (int j = 1; j <= kLastPoint; ++j) {
        double l = lumaAtPoint(j), il = 1.0 - l;
        double s = shadows_ == 0 ? 0.0 : std::clamp(std::pow(l, es) - 0.76 * std::pow(l, 2 * es) - l, 0.0, 1.0);
        double h = highlights_ == 1 ? 0.0 : std::clamp(1.0 - (std::pow(il, eh) - 0.8 * std::pow(il, 2 * eh)) - l, -1.0, 0.0);
        gain_[static_cast<size_t>(j)] = static_cast<float>((l + s + h) / l);
        if (gain_[static_cast<size_t>(j)] != 1) lifted_ = {std::min(lifted_.first, j), j};
    }
    // s + h is 0 at l = 0, where the gain has no value: the first step
    // takes the next point's, a pixel there being under a 64th of an 8-bit
    // level in each colour (8-bit colours' least luma above black, 0.0721 /
    // 255, is 18 points on), and black stays black whatever its gain.
    gain_[0] = gain_[1];
    if (lifted_.first == 1) lifted_.first = 0;
}

void HighlightShadowFilter::processRow(float* p, int count, int, int, int) const {
    const float* t = gain_.data();
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = liftRowAvx2(t, lifted_, p, count, false);
#endif
    for (; i < count; ++i) {
        float* q = p + 4 * i;
        const float m = gainOf(lumaOf(q), t);
        q[0] *= m;
        q[1] *= m;
        q[2] *= m;
    }
}

void HighlightShadowFilter::processColourPlanes([[maybe_unused]] float* const* planes,
                                                 [[maybe_unused]] int count) const {
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx512())
        liftPlanesAvx512(gain_.data(), lifted_, planes, count);
    else
        liftPlanesAvx2(gain_.data(), lifted_, planes, count);
#endif
}

void HighlightShadowFilter::processRowClamped(float* p, int count, int y, int width, int height) const {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) done = liftRowAvx2(gain_.data(), lifted_, p, count, true);
#endif
    processRest(*this, p, done, count, y, width, height);
}

}  // namespace imaging
