#include "platform/imaging/BrightnessFilter.h"

#include <algorithm>

namespace imaging {

void BrightnessFilter::setBrightness(double value) { brightness_ = std::clamp(value, -1.0, 1.0); }

void BrightnessFilter::processRow(float* p, int count, int, int, int) const {
    const float b = static_cast<float>(brightness_);
    for (int i = 0; i < count; ++i) {
        p[4 * i + 0] += b;
        p[4 * i + 1] += b;
        p[4 * i + 2] += b;
    }
}

}  // namespace imaging
