#include "platform/imaging/SepiaFilter.h"

#include <algorithm>

#include "platform/imaging/Pixels.h"

namespace imaging {

void SepiaFilter::setIntensity(double value) { intensity_ = std::clamp(value, -4.0, 4.0); }

void SepiaFilter::processRow(float* p, int count, int, int, int) const {
    const float t = static_cast<float>(intensity_);
    for (int i = 0; i < count; ++i) {
        float* q = p + 4 * i;
        float r = q[0], g = q[1], b = q[2];
        q[0] = mix(r, 0.3588f * r + 0.7044f * g + 0.1368f * b, t);
        q[1] = mix(g, 0.2990f * r + 0.5870f * g + 0.1140f * b, t);
        q[2] = mix(b, 0.2392f * r + 0.4696f * g + 0.0912f * b, t);
    }
}

}  // namespace imaging
