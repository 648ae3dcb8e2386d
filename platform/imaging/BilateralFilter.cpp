#include "platform/imaging/BilateralFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {
namespace {

constexpr int kTaps = 4;

struct Pass {
    float gauss[2 * kTaps + 1];
    float factor;
    // out[i] from in[i + offsets], reading pixel index through `at`.
    template <class At>
    void pixel(const float* centre, At at, float* out) const {
        float acc[4] = {0, 0, 0, 0}, total = 0;
        for (int t = -kTaps; t <= kTaps; ++t) {
            const float* c = at(t);
            float dr = c[0] - centre[0], dg = c[1] - centre[1], db = c[2] - centre[2];
            float wgt = gauss[t + kTaps] * (1.f - std::min(std::sqrt(dr * dr + dg * dg + db * db) * factor, 1.f));
            for (int k = 0; k < 4; ++k) acc[k] += wgt * c[k];
            total += wgt;
        }
        for (int k = 0; k < 4; ++k) out[k] = acc[k] / total;
    }
};

}  // namespace

BilateralFilter::BilateralFilter(double distanceNormalizationFactor, double texelSpacing) {
    setDistanceNormalizationFactor(distanceNormalizationFactor);
    setTexelSpacing(texelSpacing);
}

void BilateralFilter::setDistanceNormalizationFactor(double value) { factor_ = std::clamp(value, 0.1, 100.0); }
void BilateralFilter::setTexelSpacing(double value) { spacing_ = std::clamp(value, 0.0, 10.0); }

graphics::ImagePtr BilateralFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& in = inputs[0];
    auto out = outputLike(*in, reuse);
    if (!out) return nullptr;
    const int w = in->pixelWidth(), h = in->pixelHeight();
    Pass pass{};
    pass.factor = static_cast<float>(factor_);
    for (int t = -kTaps; t <= kTaps; ++t) pass.gauss[t + kTaps] = std::exp(-(t * t) / 8.f);
    std::vector<int> offset(2 * kTaps + 1);
    for (int t = -kTaps; t <= kTaps; ++t) offset[t + kTaps] = static_cast<int>(std::lround(t * spacing_));

    std::vector<float> a(static_cast<size_t>(w) * h * 4), b(a.size());
    parallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) unpackRow(in->row(y), &a[static_cast<size_t>(y) * w * 4], w);
    });
    parallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float* row = &a[static_cast<size_t>(y) * w * 4];
            for (int x = 0; x < w; ++x)
                pass.pixel(row + 4 * x, [&](int t) { return row + 4 * std::clamp(x + offset[t + kTaps], 0, w - 1); },
                           &b[(static_cast<size_t>(y) * w + x) * 4]);
        }
    });
    parallelRows(h, [&](int y0, int y1) {
        std::vector<float> row(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < w; ++x)
                pass.pixel(&b[(static_cast<size_t>(y) * w + x) * 4],
                           [&](int t) { return &b[(static_cast<size_t>(std::clamp(y + offset[t + kTaps], 0, h - 1)) * w + x) * 4]; },
                           &row[4 * static_cast<size_t>(x)]);
            packRow(row.data(), out->row(y), w);
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
