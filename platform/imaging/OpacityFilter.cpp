/*
 * Scales each pixel's alpha, the last of its four floats, by an opacity clamped to 0..1.
 */
#include "platform/imaging/OpacityFilter.h"

#include <algorithm>

namespace imaging {

void OpacityFilter::setOpacity(double value) { opacity_ = std::clamp(value, 0.0, 1.0); }

void OpacityFilter::processRow(float* p, int count, int, int, int) const {
    const float o = static_cast<float>(opacity_);
    for (int i = 0; i < count; ++i) p[4 * i + 3] *= o;
}

}  // namespace imaging
