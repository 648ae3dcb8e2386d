#include "platform/imaging/HighlightShadowFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

#if defined(VELTA_IMAGING_AVX2)
// Eight pixels a step, each lane as the scalar loop below; returns how
// many pixels it did.
// Steps whose both ends (k and k + 1) lie outside `lifted` have d = 0 and
// are skipped whole.
// Lifts eight pixels; false when every one of them lies outside `lifted`
// and is left as it is.
[[gnu::target("avx2")]] inline bool lift8(Pixels8& q, const float* t, __m256i below, __m256i above) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.f), steps = _mm256_set1_ps(4096.f);
    const __m256 l = _mm256_min_ps(_mm256_max_ps(weighted8(q, kLumaR, kLumaG, kLumaB), zero), one);
    const __m256 f = _mm256_mul_ps(l, steps);
    const __m256i k = _mm256_min_epi32(_mm256_cvttps_epi32(f), _mm256_set1_epi32(4095));
    const __m256i flat = _mm256_or_si256(_mm256_cmpgt_epi32(below, k), _mm256_cmpgt_epi32(k, above));
    if (_mm256_movemask_epi8(flat) == -1) return false;
    __m256 lo, hi;
    gatherPairs8(t, k, lo, hi);
    const __m256 d = mix8(lo, hi, _mm256_sub_ps(f, _mm256_cvtepi32_ps(k)));
    const __m256 m = _mm256_div_ps(_mm256_add_ps(l, d), l);
    const __m256 lit = _mm256_cmp_ps(l, zero, _CMP_GT_OQ), keep = _mm256_cmp_ps(d, zero, _CMP_EQ_OQ);
    for (__m256* c : {&q.r, &q.g, &q.b}) {
        const __m256 moved = _mm256_blendv_ps(_mm256_add_ps(*c, d), _mm256_mul_ps(*c, m), lit);
        *c = _mm256_blendv_ps(moved, *c, keep);
    }
    return true;
}

[[gnu::target("avx2")]] int liftRowAvx2(const float* t, std::pair<int, int> lifted, float* p, int count, bool clamp) {
    const __m256i below = _mm256_set1_epi32(lifted.first - 1), above = _mm256_set1_epi32(lifted.second);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 q = loadPixels8(p + 4 * i);
        if (!lift8(q, t, below, above) && !clamp) continue;
        if (clamp) clampPixels8(q);
        storePixels8(q, p + 4 * i);
    }
    return i;
}

[[gnu::target("avx2")]] void liftPlanesAvx2(const float* t, std::pair<int, int> lifted, float* const* planes, int count) {
    const __m256i below = _mm256_set1_epi32(lifted.first - 1), above = _mm256_set1_epi32(lifted.second);
    for (int i = 0; i + 8 <= count; i += 8) {
        Pixels8 q = loadColours8(planes, i);
        lift8(q, t, below, above);
        clampColours8(q);
        storeColours8(q, planes, i);
    }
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
    lift_.resize(4097);
    lifted_ = {4097, -1};
    for (int i = 0; i <= 4096; ++i) {
        double l = i / 4096.0, il = 1.0 - l;
        double s = shadows_ == 0 ? 0.0 : std::clamp(std::pow(l, es) - 0.76 * std::pow(l, 2 * es) - l, 0.0, 1.0);
        double h = highlights_ == 1 ? 0.0 : std::clamp(1.0 - (std::pow(il, eh) - 0.8 * std::pow(il, 2 * eh)) - l, -1.0, 0.0);
        lift_[static_cast<size_t>(i)] = static_cast<float>(s + h);
        if (lift_[static_cast<size_t>(i)] != 0) lifted_ = {std::min(lifted_.first, i), i};
    }
}

void HighlightShadowFilter::processRow(float* p, int count, int, int, int) const {
    const float* t = lift_.data();
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = liftRowAvx2(t, lifted_, p, count, false);
#endif
    for (; i < count; ++i) {
        float* q = p + 4 * i;
        float l = clamp01(kLumaR * q[0] + kLumaG * q[1] + kLumaB * q[2]);
        float f = l * 4096.f;
        int k = std::min(static_cast<int>(f), 4095);
        float d = mix(t[k], t[k + 1], f - static_cast<float>(k));
        if (d == 0.f) continue;
        if (l > 0.f) {
            float m = (l + d) / l;
            q[0] *= m;
            q[1] *= m;
            q[2] *= m;
        } else {
            q[0] += d;
            q[1] += d;
            q[2] += d;
        }
    }
}

void HighlightShadowFilter::processColourPlanes([[maybe_unused]] float* const* planes,
                                                 [[maybe_unused]] int count) const {
#if defined(VELTA_IMAGING_AVX2)
    liftPlanesAvx2(lift_.data(), lifted_, planes, count);
#endif
}

void HighlightShadowFilter::processRowClamped(float* p, int count, int y, int width, int height) const {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) done = liftRowAvx2(lift_.data(), lifted_, p, count, true);
#endif
    processRest(*this, p, done, count, y, width, height);
}

}  // namespace imaging
