/*
 * Brightens or darkens by multiplying the colours with a factor that setExposure works out in
 * advance. Interleaved rows go through processRow, or processRowClamped when the results are to be
 * clamped in the same pass; separate colour planes go through processColourPlanes. The vector
 * helpers report how many pixels they did, so that the next, narrower step can go on from there.
 */
#include "platform/imaging/ExposureFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

#if defined(VELTA_IMAGING_AVX2)
// Two pixels a step: colours times k, alpha times 1; returns how many
// pixels it did.
[[gnu::target("avx2")]] int exposeRowAvx2(float* p, int count, float k, bool clamp) {
    // Arguments run from the highest lane down, so the 1.f entries fall on the alpha of both
    // pixels.
    const __m256 kv = _mm256_set_ps(1.f, k, k, k, 1.f, k, k, k);
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m256 v = _mm256_mul_ps(_mm256_loadu_ps(p + 4 * i), kv);
        _mm256_storeu_ps(p + 4 * i, clamp ? clamp01x8(v) : v);
    }
    return i;
}

// Pixels from..count - 1, eight a step.
[[gnu::target("avx2")]] void exposePlanesAvx2(float* const* planes, int from, int count, float k) {
    const __m256 kv = _mm256_set1_ps(k);
    // Held apart from `planes`: stores to a plane do not make the loop read
    // the pointers again.
    float* const colours[3] = {planes[0], planes[1], planes[2]};
    for (int i = from; i + 8 <= count; i += 8) {
        Pixels8 q = loadColours8(colours, i);
        q.r = _mm256_mul_ps(q.r, kv);
        q.g = _mm256_mul_ps(q.g, kv);
        q.b = _mm256_mul_ps(q.b, kv);
        clampColours8(q);
        storeColours8(q, colours, i);
    }
}

VELTA_AVX512_CODE_BEGIN
// Sixteen pixels a step; returns how many pixels it did.
VELTA_AVX512 int exposePlanesAvx512(float* const* planes, int count, float k) {
    const __m512 kv = _mm512_set1_ps(k);
    float* const colours[3] = {planes[0], planes[1], planes[2]};
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        Colours16 q = loadColours16(colours, i);
        q.r = _mm512_mul_ps(q.r, kv);
        q.g = _mm512_mul_ps(q.g, kv);
        q.b = _mm512_mul_ps(q.b, kv);
        clampColours16(q);
        storeColours16(q, colours, i);
    }
    return i;
}
VELTA_AVX512_CODE_END
#endif

}  // namespace

void ExposureFilter::setExposure(double value) {
    exposure_ = std::clamp(value, -10.0, 10.0);
    // Kept in step with exposure_ here, which spares the row code a power: exposure 1 gives 2, -1
    // gives 0.5, and the limits give 1/1024 and 1024.
    factor_ = static_cast<float>(std::exp2(exposure_));
}

void ExposureFilter::processRow(float* p, int count, int, int, int) const {
    const float k = factor_;
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = exposeRowAvx2(p, count, k, false);
#endif
    // After the AVX2 step at most one pixel is left, the last of an odd count.
    for (; i < count; ++i)
        for (int c = 0; c < 3; ++c) p[4 * i + c] *= k;
}

void ExposureFilter::processColourPlanes([[maybe_unused]] float* const* planes, [[maybe_unused]] int count) const {
#if defined(VELTA_IMAGING_AVX2)
    // There is no scalar tail: this path needs AVX2, and a count that is a multiple of eight to
    // cover each pixel. With 24 pixels the AVX-512 step does 16 and the AVX2 step the last 8.
    const int done = hasAvx512() ? exposePlanesAvx512(planes, count, factor_) : 0;
    exposePlanesAvx2(planes, done, count, factor_);
#endif
}

void ExposureFilter::processRowClamped(float* p, int count, int y, int width, int height) const {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) done = exposeRowAvx2(p, count, factor_, true);
#endif
    // With count 5 the AVX2 step does four pixels and processRest gets the fifth; without AVX2 it
    // gets the whole row.
    processRest(*this, p, done, count, y, width, height);
}

}  // namespace imaging
