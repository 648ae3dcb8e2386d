/*
 * Rewrites rows in place as pure black or white, against a cutoff the setter keeps within 0..1.
 */
#include "platform/imaging/LuminanceThresholdFilter.h"

#include <algorithm>

#include "platform/imaging/Pixels.h"

namespace imaging {

void LuminanceThresholdFilter::setThreshold(double value) { threshold_ = std::clamp(value, 0.0, 1.0); }

void LuminanceThresholdFilter::processRow(float* p, int count, int, int, int) const {
    const float t = static_cast<float>(threshold_);
    for (int i = 0; i < count; ++i) {
        float* q = p + 4 * i;
        // Equality counts as white, so at threshold 0 even a black pixel (0 >= 0) turns white.
        float v = kLumaR * q[0] + kLumaG * q[1] + kLumaB * q[2] >= t ? 1.f : 0.f;
        q[0] = q[1] = q[2] = v;
    }
}

}  // namespace imaging
