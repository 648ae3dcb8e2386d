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
    int offset[2 * kTaps + 1];
    for (int t = -kTaps; t <= kTaps; ++t) offset[t + kTaps] = static_cast<int>(std::lround(t * spacing_));
    const int reach = std::abs(offset[0]);
    const size_t rowFloats = static_cast<size_t>(w) * 4;

    // Each band of rows runs both passes on its own: the across pass over
    // the band and the rows the down pass reaches beyond it, in buffers
    // kept per thread from frame to frame.
    parallelRows(h, [&](int y0, int y1) {
        thread_local std::vector<float> unpacked, across, down;
        const int r0 = std::max(0, y0 - reach), r1 = std::min(h, y1 + reach);
        across.resize(static_cast<size_t>(r1 - r0) * rowFloats);
        unpacked.resize(rowFloats);
        down.resize(rowFloats);
        for (int y = r0; y < r1; ++y) {
            const float* row = unpacked.data();
            unpackRow(in->row(y), unpacked.data(), w);
            float* dst = &across[static_cast<size_t>(y - r0) * rowFloats];
            for (int x = 0; x < w; ++x)
                pass.pixel(row + 4 * x, [&](int t) { return row + 4 * std::clamp(x + offset[t + kTaps], 0, w - 1); },
                           dst + 4 * x);
        }
        for (int y = y0; y < y1; ++y) {
            const float* rows[2 * kTaps + 1];
            for (int t = -kTaps; t <= kTaps; ++t)
                rows[t + kTaps] = &across[static_cast<size_t>(std::clamp(y + offset[t + kTaps], 0, h - 1) - r0) * rowFloats];
            const float* centre = &across[static_cast<size_t>(y - r0) * rowFloats];
            for (int x = 0; x < w; ++x)
                pass.pixel(centre + 4 * x, [&](int t) { return rows[t + kTaps] + 4 * x; }, &down[4 * static_cast<size_t>(x)]);
            packRow(down.data(), out->row(y), w);
        }
    }, std::max(32, 4 * reach));
    out->markDirty();
    return out;
}

}  // namespace imaging
