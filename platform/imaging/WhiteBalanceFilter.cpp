#include "platform/imaging/WhiteBalanceFilter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

#include "platform/imaging/Pixels.h"

namespace imaging {

WhiteBalanceFilter::WhiteBalanceFilter(double temperature, double tint) {
    setTemperature(temperature);
    setTint(tint);
}

void WhiteBalanceFilter::setTemperature(double kelvin) { temperature_ = std::clamp(kelvin, 1000.0, 40000.0); }
void WhiteBalanceFilter::setTint(double value) { tint_ = std::clamp(value, -200.0, 200.0); }

void WhiteBalanceFilter::processRow(float* p, int count, int, int, int) const {
    const float dq = static_cast<float>(tint_ / 100.0 * 0.05226);
    const double t = temperature_ - 5000.0;
    const float k = static_cast<float>(t * (temperature_ < 5000 ? 0.0004 : 0.00006));
    if (tint_ != 0) {
        for (int i = 0; i < count; ++i) {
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
    const float warm[4] = {0.93f, 0.54f, 0.f, 0.f};
    const float weight[4] = {k, k, k, 0.f};
    int i = 0;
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

}  // namespace imaging
