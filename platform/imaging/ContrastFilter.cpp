/*
 * Scales the distance of each colour channel from middle grey, in place, with one SSE2 register
 * per pixel where the build has it.
 */
#include "platform/imaging/ContrastFilter.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imaging {

void ContrastFilter::setContrast(double value) { contrast_ = std::clamp(value, 0.0, 4.0); }

void ContrastFilter::processRow(float* p, int count, int, int, int) const {
    const float c = static_cast<float>(contrast_);
    int i = 0;
#if defined(__SSE2__)
    // One pixel per register, the same operations as below; alpha is put back.
    const __m128 half = _mm_set1_ps(0.5f), scale = _mm_set1_ps(c);
    // _mm_set_epi32 takes the highest lane first, so the set bits land in the fourth float, which
    // is alpha.
    const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    for (; i < count; ++i) {
        const __m128 v = _mm_loadu_ps(p + 4 * i);
        const __m128 out = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(v, half), scale), half);
        _mm_storeu_ps(p + 4 * i, _mm_or_ps(_mm_andnot_ps(alphaLane, out), _mm_and_ps(alphaLane, v)));
    }
#endif
    // After the SSE2 loop i equals count and nothing is left to do here; without SSE2 this loop
    // does the whole row.
    for (; i < count; ++i)
        for (int k = 0; k < 3; ++k) p[4 * i + k] = (p[4 * i + k] - 0.5f) * c + 0.5f;
}

}  // namespace imaging
