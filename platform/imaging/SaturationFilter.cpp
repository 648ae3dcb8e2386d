#include "platform/imaging/SaturationFilter.h"

#include <algorithm>

#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

#if defined(VELTA_IMAGING_AVX2)
// Eight pixels a step, each lane as the scalar loop; returns how many
// pixels it did.
[[gnu::target("avx2")]] inline void saturate8(Pixels8& q, __m256 sv) {
    const __m256 l = weighted8(q, kLumaR, kLumaG, kLumaB);
    q.r = mix8(l, q.r, sv);
    q.g = mix8(l, q.g, sv);
    q.b = mix8(l, q.b, sv);
}

[[gnu::target("avx2")]] int saturateRowAvx2(float* p, int count, float s, bool clamp) {
    const __m256 sv = _mm256_set1_ps(s);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 q = loadPixels8(p + 4 * i);
        saturate8(q, sv);
        if (clamp) clampPixels8(q);
        storePixels8(q, p + 4 * i);
    }
    return i;
}

[[gnu::target("avx2")]] void saturatePlanesAvx2(float* const* planes, int count, float s) {
    const __m256 sv = _mm256_set1_ps(s);
    for (int i = 0; i + 8 <= count; i += 8) {
        Pixels8 q = loadColours8(planes, i);
        saturate8(q, sv);
        clampColours8(q);
        storeColours8(q, planes, i);
    }
}
#endif

}  // namespace

void SaturationFilter::setSaturation(double value) { saturation_ = std::clamp(value, 0.0, 2.0); }

void SaturationFilter::processRow(float* p, int count, int, int, int) const {
    const float s = static_cast<float>(saturation_);
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = saturateRowAvx2(p, count, s, false);
#endif
    for (; i < count; ++i) {
        float* q = p + 4 * i;
        float l = kLumaR * q[0] + kLumaG * q[1] + kLumaB * q[2];
        q[0] = mix(l, q[0], s);
        q[1] = mix(l, q[1], s);
        q[2] = mix(l, q[2], s);
    }
}

void SaturationFilter::processColourPlanes([[maybe_unused]] float* const* planes, [[maybe_unused]] int count) const {
#if defined(VELTA_IMAGING_AVX2)
    saturatePlanesAvx2(planes, count, static_cast<float>(saturation_));
#endif
}

void SaturationFilter::processRowClamped(float* p, int count, int y, int width, int height) const {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) done = saturateRowAvx2(p, count, static_cast<float>(saturation_), true);
#endif
    processRest(*this, p, done, count, y, width, height);
}

}  // namespace imaging
