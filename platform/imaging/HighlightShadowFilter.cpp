#include "platform/imaging/HighlightShadowFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Pixels.h"

namespace imaging {

HighlightShadowFilter::HighlightShadowFilter(double shadows, double highlights) {
    shadows_ = std::clamp(shadows, 0.0, 1.0);
    highlights_ = std::clamp(highlights, 0.0, 1.0);
    tabulate();
}

void HighlightShadowFilter::setShadows(double value) {
    shadows_ = std::clamp(value, 0.0, 1.0);
    tabulate();
}

void HighlightShadowFilter::setHighlights(double value) {
    highlights_ = std::clamp(value, 0.0, 1.0);
    tabulate();
}

void HighlightShadowFilter::tabulate() {
    const double es = 1.0 / (shadows_ + 1.0), eh = 1.0 / (2.0 - highlights_);
    lift_.resize(4097);
    for (int i = 0; i <= 4096; ++i) {
        double l = i / 4096.0, il = 1.0 - l;
        double s = shadows_ == 0 ? 0.0 : std::clamp(std::pow(l, es) - 0.76 * std::pow(l, 2 * es) - l, 0.0, 1.0);
        double h = highlights_ == 1 ? 0.0 : std::clamp(1.0 - (std::pow(il, eh) - 0.8 * std::pow(il, 2 * eh)) - l, -1.0, 0.0);
        lift_[static_cast<size_t>(i)] = static_cast<float>(s + h);
    }
}

void HighlightShadowFilter::processRow(float* p, int count, int, int, int) const {
    const float* t = lift_.data();
    for (int i = 0; i < count; ++i) {
        float* q = p + 4 * i;
        float l = clamp01(kLumaR * q[0] + kLumaG * q[1] + kLumaB * q[2]);
        float f = l * 4096.f;
        int k = std::min(static_cast<int>(f), 4095);
        float d = mix(t[k], t[k + 1], f - static_cast<float>(k));
        if (d == 0.f) continue;
        if (l > 0.f) {
            float m = (l + d) / l;
            q[0] *= m;
            q[1] *= m;
            q[2] *= m;
        } else {
            q[0] += d;
            q[1] += d;
            q[2] += d;
        }
    }
}

}  // namespace imaging
