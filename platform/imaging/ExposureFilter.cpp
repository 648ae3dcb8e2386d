#include "platform/imaging/ExposureFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

#if defined(VELTA_IMAGING_AVX2)
// Two pixels a step: colours times k, alpha times 1; returns how many
// pixels it did.
[[gnu::target("avx2")]] int exposeRowAvx2(float* p, int count, float k) {
    const __m256 kv = _mm256_set_ps(1.f, k, k, k, 1.f, k, k, k);
    int i = 0;
    for (; i + 2 <= count; i += 2) _mm256_storeu_ps(p + 4 * i, _mm256_mul_ps(_mm256_loadu_ps(p + 4 * i), kv));
    return i;
}
#endif

}  // namespace

void ExposureFilter::setExposure(double value) { exposure_ = std::clamp(value, -10.0, 10.0); }

void ExposureFilter::processRow(float* p, int count, int, int, int) const {
    const float k = static_cast<float>(std::exp2(exposure_));
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = exposeRowAvx2(p, count, k);
#endif
    for (; i < count; ++i)
        for (int c = 0; c < 3; ++c) p[4 * i + c] *= k;
}

}  // namespace imaging
