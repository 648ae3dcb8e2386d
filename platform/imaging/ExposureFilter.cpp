#include "platform/imaging/ExposureFilter.h"

#include <algorithm>
#include <cmath>

namespace imaging {

void ExposureFilter::setExposure(double value) { exposure_ = std::clamp(value, -10.0, 10.0); }

void ExposureFilter::processRow(float* p, int count, int, int, int) const {
    const float k = static_cast<float>(std::exp2(exposure_));
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) p[4 * i + c] *= k;
}

}  // namespace imaging
