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
    for (int i = 0; i < count; ++i) {
        float dx = (i + 0.5f) * iw - cx;
        float t = smoothstep(s, e, std::sqrt(dx * dx + dy * dy)) * a;
        for (int c = 0; c < 3; ++c) p[4 * i + c] = mix(p[4 * i + c], col[c], t);
    }
}

}  // namespace imaging
