#include "platform/imaging/SepiaFilter.h"

#include <algorithm>

#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

#if defined(VELTA_IMAGING_AVX2)
// Eight pixels a step, each lane as the scalar loop; returns how many
// pixels it did.
[[gnu::target("avx2")]] inline void sepia8(Pixels8& q, __m256 tv) {
    const __m256 r = weighted8(q, 0.3588f, 0.7044f, 0.1368f), g = weighted8(q, 0.2990f, 0.5870f, 0.1140f);
    const __m256 b = weighted8(q, 0.2392f, 0.4696f, 0.0912f);
    q.r = mix8(q.r, r, tv);
    q.g = mix8(q.g, g, tv);
    q.b = mix8(q.b, b, tv);
}

[[gnu::target("avx2")]] int sepiaRowAvx2(float* p, int count, float t, bool clamp) {
    const __m256 tv = _mm256_set1_ps(t);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 q = loadPixels8(p + 4 * i);
        sepia8(q, tv);
        if (clamp) clampPixels8(q);
        storePixels8(q, p + 4 * i);
    }
    return i;
}

[[gnu::target("avx2")]] void sepiaPlanesAvx2(float* const* planes, int count, float t) {
    const __m256 tv = _mm256_set1_ps(t);
    for (int i = 0; i + 8 <= count; i += 8) {
        Pixels8 q = loadColours8(planes, i);
        sepia8(q, tv);
        clampColours8(q);
        storeColours8(q, planes, i);
    }
}
#endif

}  // namespace

void SepiaFilter::setIntensity(double value) { intensity_ = std::clamp(value, -4.0, 4.0); }

void SepiaFilter::processRow(float* p, int count, int, int, int) const {
    const float t = static_cast<float>(intensity_);
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = sepiaRowAvx2(p, count, t, false);
#endif
    for (; i < count; ++i) {
        float* q = p + 4 * i;
        float r = q[0], g = q[1], b = q[2];
        q[0] = mix(r, 0.3588f * r + 0.7044f * g + 0.1368f * b, t);
        q[1] = mix(g, 0.2990f * r + 0.5870f * g + 0.1140f * b, t);
        q[2] = mix(b, 0.2392f * r + 0.4696f * g + 0.0912f * b, t);
    }
}

void SepiaFilter::processColourPlanes([[maybe_unused]] float* const* planes, [[maybe_unused]] int count) const {
#if defined(VELTA_IMAGING_AVX2)
    sepiaPlanesAvx2(planes, count, static_cast<float>(intensity_));
#endif
}

void SepiaFilter::processRowClamped(float* p, int count, int y, int width, int height) const {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) done = sepiaRowAvx2(p, count, static_cast<float>(intensity_), true);
#endif
    processRest(*this, p, done, count, y, width, height);
}

}  // namespace imaging
