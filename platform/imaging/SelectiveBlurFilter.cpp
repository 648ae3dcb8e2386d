#include "platform/imaging/SelectiveBlurFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

void SelectiveBlurFilter::setBlurRadiusInPixels(double value) { blur_ = std::clamp(value, 0.0, 200.0); }
void SelectiveBlurFilter::setExcludeCircleRadius(double value) { radius_ = std::clamp(value, 0.0, 2.0); }
void SelectiveBlurFilter::setExcludeBlurSize(double value) { edge_ = std::clamp(value, 0.0, 2.0); }
void SelectiveBlurFilter::setAspectRatio(double value) { aspect_ = std::clamp(value, 0.01, 100.0); }

graphics::ImagePtr SelectiveBlurFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& in = inputs[0];
    auto out = outputLike(*in, reuse);
    blurred_ = outputLike(*in, blurred_);
    if (!out || !blurred_) return nullptr;
    gaussianBlur(*in, *blurred_, blur_);
    const int w = in->pixelWidth(), h = in->pixelHeight();
    const float k = static_cast<float>(aspect_);
    const float cx = static_cast<float>(center_.x), cy = static_cast<float>(center_.y) * k + 0.5f - 0.5f * k;
    const float r1 = static_cast<float>(radius_), r0 = static_cast<float>(radius_ - edge_);
    parallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uint8_t* s = reinterpret_cast<const uint8_t*>(in->row(y));
            const uint8_t* b = reinterpret_cast<const uint8_t*>(blurred_->row(y));
            uint8_t* o = reinterpret_cast<uint8_t*>(out->row(y));
            float dy = ((y + 0.5f) / h) * k + 0.5f - 0.5f * k - cy;
            for (int x = 0; x < w; ++x) {
                float dx = (x + 0.5f) / w - cx;
                float t = smoothstep(r0, r1, std::sqrt(dx * dx + dy * dy));
                for (int c = 0; c < 4; ++c)
                    o[4 * x + c] = static_cast<uint8_t>(mix(s[4 * x + c], b[4 * x + c], t) + 0.5f);
            }
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
