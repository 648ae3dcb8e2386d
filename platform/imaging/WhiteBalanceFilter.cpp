#include "platform/imaging/WhiteBalanceFilter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

// The blend towards warm (its alpha lane is never weighted).
constexpr float kWarmBlend[4] = {0.93f, 0.54f, 0.f, 0.f};

// How far the tint moves Q, and the weight of the warm blend.
float tintShiftOf(double tint) { return static_cast<float>(tint / 100.0 * 0.05226); }
float warmWeightOf(double temperature) {
    const double t = temperature - 5000.0;
    return static_cast<float>(t * (temperature < 5000 ? 0.0004 : 0.00006));
}

#if defined(VELTA_IMAGING_AVX2)
// The tint through YIQ, eight pixels a step, each lane as the scalar loop;
// returns how many pixels it did.
[[gnu::target("avx2")]] inline void tint8(Pixels8& q, __m256 shift) {
    const __m256 qlo = _mm256_set1_ps(-0.5226f), qhi = _mm256_set1_ps(0.5226f);
    const __m256 Y = weighted8(q, 0.299f, 0.587f, 0.114f);
    const __m256 I = _mm256_sub_ps(_mm256_sub_ps(scaled8(0.596f, q.r), scaled8(0.274f, q.g)), scaled8(0.322f, q.b));
    __m256 Q = _mm256_add_ps(_mm256_sub_ps(scaled8(0.211f, q.r), scaled8(0.523f, q.g)), scaled8(0.312f, q.b));
    Q = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(Q, shift), qlo), qhi);
    q.r = _mm256_add_ps(_mm256_add_ps(Y, scaled8(0.956f, I)), scaled8(0.621f, Q));
    q.g = _mm256_sub_ps(_mm256_sub_ps(Y, scaled8(0.272f, I)), scaled8(0.647f, Q));
    q.b = _mm256_add_ps(_mm256_sub_ps(Y, scaled8(1.106f, I)), scaled8(1.703f, Q));
}

[[gnu::target("avx2")]] int tintRowAvx2(float* p, int count, float dq, bool clamp) {
    const __m256 shift = _mm256_set1_ps(dq);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 q = loadPixels8(p + 4 * i);
        tint8(q, shift);
        if (clamp) clampPixels8(q);
        storePixels8(q, p + 4 * i);
    }
    return i;
}

// The warmth, two pixels a step with the operations of the SSE loop below
// (alpha weighted 0); returns how many pixels it did.
[[gnu::target("avx2")]] int warmRowAvx2(float* p, int count, const float* warm, const float* weight, bool clamp) {
    const __m256 w = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(warm));
    const __m256 kv = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(weight));
    const __m256 one = _mm256_set1_ps(1.f), two = _mm256_set1_ps(2.f), half = _mm256_set1_ps(0.5f);
    const __m256 oneMinusW = _mm256_sub_ps(one, w);
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m256 v = _mm256_loadu_ps(p + 4 * i);
        const __m256 low = _mm256_mul_ps(_mm256_mul_ps(two, v), w);
        const __m256 high = _mm256_sub_ps(one, _mm256_mul_ps(_mm256_mul_ps(two, _mm256_sub_ps(one, v)), oneMinusW));
        const __m256 o = _mm256_blendv_ps(high, low, _mm256_cmp_ps(v, half, _CMP_LT_OQ));
        const __m256 moved = _mm256_add_ps(v, _mm256_mul_ps(_mm256_sub_ps(o, v), kv));
        _mm256_storeu_ps(p + 4 * i, clamp ? clamp01x8(moved) : moved);
    }
    return i;
}

// One channel's warmth with the values of warmRowAvx2, for planes: doubling
// is exact, so 2 v times w is v times 2 w, and 2 (1 - v) times (1 - w) is
// (1 - v) times 2 (1 - w), which saves two products.
[[gnu::target("avx2")]] inline __m256 warmDoubled8(__m256 v, __m256 twiceW, __m256 twiceOneMinusW, __m256 kv) {
    const __m256 one = _mm256_set1_ps(1.f);
    const __m256 low = _mm256_mul_ps(v, twiceW);
    const __m256 high = _mm256_sub_ps(one, _mm256_mul_ps(_mm256_sub_ps(one, v), twiceOneMinusW));
    const __m256 o = _mm256_blendv_ps(high, low, _mm256_cmp_ps(v, _mm256_set1_ps(0.5f), _CMP_LT_OQ));
    return _mm256_add_ps(v, _mm256_mul_ps(_mm256_sub_ps(o, v), kv));
}

// The tint, then the warmth, as processRow does them, then clamping; each
// only where it moves the picture.
template <bool Tint, bool Warm>
[[gnu::target("avx2")]] void balanceRunAvx2(float* const* planes, int count, float dq, float k) {
    const __m256 shift = _mm256_set1_ps(dq), kv = _mm256_set1_ps(k);
    __m256 twiceW[3], twiceOneMinusW[3];
    for (int c = 0; c < 3; ++c) {
        twiceW[c] = _mm256_set1_ps(2.f * kWarmBlend[c]);
        twiceOneMinusW[c] = _mm256_set1_ps(2.f * (1.f - kWarmBlend[c]));
    }
    for (int i = 0; i + 8 <= count; i += 8) {
        Pixels8 q = loadColours8(planes, i);
        if constexpr (Tint) tint8(q, shift);
        if constexpr (Warm) {
            q.r = warmDoubled8(q.r, twiceW[0], twiceOneMinusW[0], kv);
            q.g = warmDoubled8(q.g, twiceW[1], twiceOneMinusW[1], kv);
            q.b = warmDoubled8(q.b, twiceW[2], twiceOneMinusW[2], kv);
        }
        clampColours8(q);
        storeColours8(q, planes, i);
    }
}

[[gnu::target("avx2")]] void balancePlanesAvx2(float* const* planes, int count, bool tint, float dq, float k) {
    if (tint && k != 0) balanceRunAvx2<true, true>(planes, count, dq, k);
    else if (tint) balanceRunAvx2<true, false>(planes, count, dq, k);
    else if (k != 0) balanceRunAvx2<false, true>(planes, count, dq, k);
    else balanceRunAvx2<false, false>(planes, count, dq, k);
}
#endif

}  // namespace

WhiteBalanceFilter::WhiteBalanceFilter(double temperature, double tint) {
    setTemperature(temperature);
    setTint(tint);
}

void WhiteBalanceFilter::setTemperature(double kelvin) { temperature_ = std::clamp(kelvin, 1000.0, 40000.0); }
void WhiteBalanceFilter::setTint(double value) { tint_ = std::clamp(value, -200.0, 200.0); }

void WhiteBalanceFilter::processRow(float* p, int count, int, int, int) const {
    const float dq = tintShiftOf(tint_), k = warmWeightOf(temperature_);
    if (tint_ != 0) {
        int i = 0;
#if defined(VELTA_IMAGING_AVX2)
        if (hasAvx2()) i = tintRowAvx2(p, count, dq, false);
#endif
        for (; i < count; ++i) {
            float* q = p + 4 * i;
            float r = q[0], g = q[1], b = q[2];
            float Y = 0.299f * r + 0.587f * g + 0.114f * b;
            float I = 0.596f * r - 0.274f * g - 0.322f * b;
            float Q = 0.211f * r - 0.523f * g + 0.312f * b;
            Q = std::clamp(Q + dq, -0.5226f, 0.5226f);
            q[0] = Y + 0.956f * I + 0.621f * Q;
            q[1] = Y - 0.272f * I - 0.647f * Q;
            q[2] = Y - 1.106f * I + 1.703f * Q;
        }
    }
    if (k == 0) return;
    // The alpha lane gets weight 0, so it stays as it is.
    const float* warm = kWarmBlend;
    const float weight[4] = {k, k, k, 0.f};
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = warmRowAvx2(p, count, warm, weight, false);
#endif
#if defined(__SSE2__)
    const __m128 w = _mm_loadu_ps(warm), kv = _mm_loadu_ps(weight);
    const __m128 one = _mm_set1_ps(1.f), two = _mm_set1_ps(2.f), half = _mm_set1_ps(0.5f);
    const __m128 oneMinusW = _mm_sub_ps(one, w);
    for (; i < count; ++i) {
        __m128 v = _mm_loadu_ps(p + 4 * i);
        __m128 low = _mm_mul_ps(_mm_mul_ps(two, v), w);
        __m128 high = _mm_sub_ps(one, _mm_mul_ps(_mm_mul_ps(two, _mm_sub_ps(one, v)), oneMinusW));
        __m128 below = _mm_cmplt_ps(v, half);
        __m128 o = _mm_or_ps(_mm_and_ps(below, low), _mm_andnot_ps(below, high));
        _mm_storeu_ps(p + 4 * i, _mm_add_ps(v, _mm_mul_ps(_mm_sub_ps(o, v), kv)));
    }
#endif
    for (; i < count; ++i) {
        float* q = p + 4 * i;
        for (int c = 0; c < 3; ++c) {
            float v = q[c];
            float o = v < 0.5f ? 2.f * v * warm[c] : 1.f - 2.f * (1.f - v) * (1.f - warm[c]);
            q[c] = mix(v, o, weight[c]);
        }
    }
}

void WhiteBalanceFilter::processColourPlanes([[maybe_unused]] float* const* planes, [[maybe_unused]] int count) const {
#if defined(VELTA_IMAGING_AVX2)
    balancePlanesAvx2(planes, count, tint_ != 0, tintShiftOf(tint_), warmWeightOf(temperature_));
#endif
}

// One of tint and warmth in one go with the clamping; both, or neither,
// in turn.
void WhiteBalanceFilter::processRowClamped(float* p, int count, int y, int width, int height) const {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    const float dq = tintShiftOf(tint_), k = warmWeightOf(temperature_);
    const float weight[4] = {k, k, k, 0.f};
    if (hasAvx2() && (tint_ != 0) != (k != 0))
        done = tint_ != 0 ? tintRowAvx2(p, count, dq, true) : warmRowAvx2(p, count, kWarmBlend, weight, true);
#endif
    processRest(*this, p, done, count, y, width, height);
}

}  // namespace imaging
