#include "platform/imaging/BeautyCombinationFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

void BeautyCombinationFilter::setIntensity(double value) { intensity_ = std::clamp(value, 0.0, 1.0); }

bool BeautyCombinationFilter::isSkin(const float* c, const float* o) {
    float r = o[0], g = o[1], b = o[2];
    return c[0] < 0.2f && r > 0.3725f && g > 0.1568f && b > 0.0784f && r > b &&
           std::max({r, g, b}) - std::min({r, g, b}) > 0.0588f && std::fabs(r - g) > 0.0588f;
}

float BeautyCombinationFilter::lift(float v) {
    static const float k = 1.f / std::log(1.2f);
    return std::log(1.f + 0.2f * v) * k;
}

namespace {

// lift() sampled on 0..1 and read back by linear interpolation: the curve
// bends so little that the error (below 1e-8) never reaches an 8-bit level,
// and three logarithms a pixel cost more than the rest of the filter.
class LiftTable {
public:
    static constexpr int kSteps = 4096;
    LiftTable() {
        for (int i = 0; i <= kSteps; ++i) values_[i] = BeautyCombinationFilter::lift(static_cast<float>(i) / kSteps);
    }
    float operator()(float v) const {
        const float at = std::clamp(v, 0.f, 1.f) * kSteps;
        const int i = std::min(static_cast<int>(at), kSteps - 1);
        return mix(values_[i], values_[i + 1], at - static_cast<float>(i));
    }

private:
    float values_[kSteps + 1];
};

const LiftTable& liftTable() {
    static const LiftTable table;
    return table;
}

}  // namespace

void BeautyCombinationFilter::combinePixel(const float* b, const float* c, const float* o, float d, float* out) {
    float s[4];
    if (isSkin(c, o))
        for (int k = 0; k < 4; ++k) s[k] = d * b[k] + (1.f - d) * o[k];
    else
        std::copy(o, o + 4, s);
    const LiftTable& lifted = liftTable();
    for (int k = 0; k < 3; ++k) out[k] = lifted(s[k]);
    out[3] = s[3];
}

graphics::ImagePtr BeautyCombinationFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& orig = inputs[2];
    auto out = outputLike(*orig, reuse);
    if (!out) return nullptr;
    const int w = orig->pixelWidth();
    const float d = static_cast<float>(intensity_);
    parallelRows(orig->pixelHeight(), [&](int y0, int y1) {
        std::vector<float> rb(static_cast<size_t>(w) * 4), rc(rb.size()), ro(rb.size());
        for (int y = y0; y < y1; ++y) {
            unpackRow(inputs[0]->row(y), rb.data(), w);
            unpackRow(inputs[1]->row(y), rc.data(), w);
            unpackRow(orig->row(y), ro.data(), w);
            for (int x = 0; x < w; ++x) combinePixel(&rb[4 * x], &rc[4 * x], &ro[4 * x], d, &ro[4 * x]);
            packRow(ro.data(), out->row(y), w);
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
