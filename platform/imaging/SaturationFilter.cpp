#include "platform/imaging/SaturationFilter.h"

#include <algorithm>

#include "platform/imaging/Pixels.h"

namespace imaging {

void SaturationFilter::setSaturation(double value) { saturation_ = std::clamp(value, 0.0, 2.0); }

void SaturationFilter::processRow(float* p, int count, int, int, int) const {
    const float s = static_cast<float>(saturation_);
    for (int i = 0; i < count; ++i) {
        float* q = p + 4 * i;
        float l = kLumaR * q[0] + kLumaG * q[1] + kLumaB * q[2];
        q[0] = mix(l, q[0], s);
        q[1] = mix(l, q[1], s);
        q[2] = mix(l, q[2], s);
    }
}

}  // namespace imaging
