#include "platform/imaging/HighlightShadowFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Pixels.h"

namespace imaging {

HighlightShadowFilter::HighlightShadowFilter(double shadows, double highlights) {
    setShadows(shadows);
    setHighlights(highlights);
}

void HighlightShadowFilter::setShadows(double value) { shadows_ = std::clamp(value, 0.0, 1.0); }
void HighlightShadowFilter::setHighlights(double value) { highlights_ = std::clamp(value, 0.0, 1.0); }

void HighlightShadowFilter::processRow(float* p, int count, int, int, int) const {
    const float es = static_cast<float>(1.0 / (shadows_ + 1.0));
    const float eh = static_cast<float>(1.0 / (2.0 - highlights_));
    const bool doShadows = shadows_ != 0, doHighlights = highlights_ != 1;
    for (int i = 0; i < count; ++i) {
        float* q = p + 4 * i;
        float l = clamp01(kLumaR * q[0] + kLumaG * q[1] + kLumaB * q[2]);
        float s = 0.f, h = 0.f;
        if (doShadows) s = std::clamp(std::pow(l, es) - 0.76f * std::pow(l, 2.f * es) - l, 0.f, 1.f);
        if (doHighlights) {
            float il = 1.f - l;
            h = std::clamp(1.f - (std::pow(il, eh) - 0.8f * std::pow(il, 2.f * eh)) - l, -1.f, 0.f);
        }
        if (s == 0.f && h == 0.f) continue;
        if (l > 0.f) {
            float k = (l + s + h) / l;
            q[0] *= k;
            q[1] *= k;
            q[2] *= k;
        } else {
            q[0] += s + h;
            q[1] += s + h;
            q[2] += s + h;
        }
    }
}

}  // namespace imaging
