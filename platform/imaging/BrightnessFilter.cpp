#include "platform/imaging/BrightnessFilter.h"

#include <algorithm>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace imaging {

void BrightnessFilter::setBrightness(double value) { brightness_ = std::clamp(value, -1.0, 1.0); }

void BrightnessFilter::processRow(float* p, int count, int, int, int) const {
    const float b = static_cast<float>(brightness_);
    int i = 0;
#if defined(__SSE2__)
    // One pixel per register; the alpha lane adds 0, which leaves it as it is.
    const __m128 add = _mm_set_ps(0.f, b, b, b);
    for (; i < count; ++i) _mm_storeu_ps(p + 4 * i, _mm_add_ps(_mm_loadu_ps(p + 4 * i), add));
#endif
    for (; i < count; ++i) {
        p[4 * i + 0] += b;
        p[4 * i + 1] += b;
        p[4 * i + 2] += b;
    }
}

}  // namespace imaging
