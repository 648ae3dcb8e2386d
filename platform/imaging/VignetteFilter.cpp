#include "platform/imaging/VignetteFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Pixels.h"

namespace imaging {

void VignetteFilter::setAlpha(double value) { alpha_ = std::clamp(value, 0.0, 1.0); }
void VignetteFilter::setStart(double value) { start_ = std::clamp(value, 0.0, 2.0); }
void VignetteFilter::setEnd(double value) { end_ = std::clamp(value, 0.0, 2.0); }

void VignetteFilter::processRow(float* p, int count, int y, int width, int height) const {
    const float dy = (y + 0.5f) / static_cast<float>(height) - static_cast<float>(center_.y);
    const float s = static_cast<float>(start_), e = static_cast<float>(end_), a = static_cast<float>(alpha_);
    const float col[3] = {static_cast<float>(color_.r), static_cast<float>(color_.g), static_cast<float>(color_.b)};
    const float cx = static_cast<float>(center_.x), iw = 1.f / static_cast<float>(width);
    auto weight = [&](int i) {
        const float dx = (i + 0.5f) * iw - cx;
        return smoothstep(s, e, std::sqrt(dx * dx + dy * dy)) * a;
    };
    auto shade = [&](int i, float t) {
        for (int c = 0; c < 3; ++c) p[4 * i + c] = mix(p[4 * i + c], col[c], t);
    };
    // With start <= end (and an alpha too big to wipe out a small weight)
    // the weight is 0 on one run of pixels about the centre column, where
    // mix leaves the pixel as it is: shade from both ends up to that run.
    if (s <= e && (a == 0.f || a >= 1e-3f)) {
        int i = 0, last = count;
        for (float t; i < count && (t = weight(i)) != 0.f; ++i) shade(i, t);
        for (float t; last > i && (t = weight(last - 1)) != 0.f; --last) shade(last - 1, t);
        return;
    }
    for (int i = 0; i < count; ++i) shade(i, weight(i));
}

}  // namespace imaging
