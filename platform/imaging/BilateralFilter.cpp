#include "platform/imaging/BilateralFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {
namespace {

constexpr int kTaps = 4;
constexpr int kTapCount = 2 * kTaps + 1;

struct Pass {
    float gauss[kTapCount];
    float factor;
};

// One row of one pass: out pixel x from the taps taps[t][x] (t in tap
// order) around centre[x]. Taps run outside, pixels inside, so the pixel
// loop is straight and vectorises; each pixel still sums its taps in tap
// order.
[[gnu::always_inline]] inline void passRow(const Pass& pass, const float* centre, const float* const* taps, int w,
                                           float* acc, float* total, float* out) {
    std::fill(acc, acc + 4 * static_cast<size_t>(w), 0.f);
    std::fill(total, total + w, 0.f);
    for (int t = 0; t < kTapCount; ++t) {
        const float* c = taps[t];
        const float g = pass.gauss[t];
        for (int x = 0; x < w; ++x) {
            const float dr = c[4 * x] - centre[4 * x], dg = c[4 * x + 1] - centre[4 * x + 1],
                        db = c[4 * x + 2] - centre[4 * x + 2];
            const float wgt = g * (1.f - std::min(std::sqrt(dr * dr + dg * dg + db * db) * pass.factor, 1.f));
            for (int k = 0; k < 4; ++k) acc[4 * x + k] += wgt * c[4 * x + k];
            total[x] += wgt;
        }
    }
    for (int x = 0; x < w; ++x)
        for (int k = 0; k < 4; ++k) out[4 * x + k] = acc[4 * x + k] / total[x];
}

using PassRowFn = void (*)(const Pass&, const float*, const float* const*, int, float*, float*, float*);

void passRowPlain(const Pass& pass, const float* centre, const float* const* taps, int w, float* acc, float* total,
                  float* out) {
    passRow(pass, centre, taps, w, acc, total, out);
}

// The same loop in eight-float vectors where the processor has AVX2 (the
// same operations in the same order: no fused multiply-add).
#if defined(__GNUC__) && defined(__x86_64__)
[[gnu::target("avx2")]] void passRowAvx2(const Pass& pass, const float* centre, const float* const* taps, int w,
                                         float* acc, float* total, float* out) {
    passRow(pass, centre, taps, w, acc, total, out);
}

PassRowFn pickPassRow() { return __builtin_cpu_supports("avx2") ? passRowAvx2 : passRowPlain; }
#else
PassRowFn pickPassRow() { return passRowPlain; }
#endif

// Per-thread scratch kept from frame to frame.
struct Scratch {
    std::vector<float> padded, across, acc, total, down;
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
    int offset[kTapCount];
    for (int t = -kTaps; t <= kTaps; ++t) offset[t + kTaps] = static_cast<int>(std::lround(t * spacing_));
    const int reach = std::abs(offset[0]);
    const size_t rowFloats = static_cast<size_t>(w) * 4;
    static const PassRowFn passRowFn = pickPassRow();

    // Each band of rows runs both passes on its own: the across pass over
    // the band and the rows the down pass reaches beyond it.
    parallelRows(h, [&](int y0, int y1) {
        thread_local Scratch s;
        const int r0 = std::max(0, y0 - reach), r1 = std::min(h, y1 + reach);
        s.across.resize(static_cast<size_t>(r1 - r0) * rowFloats);
        s.padded.resize(rowFloats + 8 * static_cast<size_t>(reach));
        s.acc.resize(rowFloats);
        s.total.resize(static_cast<size_t>(w));
        s.down.resize(rowFloats);
        const float* taps[kTapCount];
        // Across: the row with its edge pixels repeated `reach` times on
        // either side, so every tap reads in bounds without a clamp.
        float* row = s.padded.data() + 4 * static_cast<size_t>(reach);
        for (int t = 0; t < kTapCount; ++t) taps[t] = row + 4 * offset[t];
        for (int y = r0; y < r1; ++y) {
            unpackRow(in->row(y), row, w);
            for (int i = 1; i <= reach; ++i) {
                std::copy(row, row + 4, row - 4 * i);
                std::copy(row + 4 * (w - 1), row + 4 * w, row + 4 * (w - 1 + i));
            }
            passRowFn(pass, row, taps, w, s.acc.data(), s.total.data(), &s.across[static_cast<size_t>(y - r0) * rowFloats]);
        }
        for (int y = y0; y < y1; ++y) {
            for (int t = 0; t < kTapCount; ++t)
                taps[t] = &s.across[static_cast<size_t>(std::clamp(y + offset[t], 0, h - 1) - r0) * rowFloats];
            passRowFn(pass, &s.across[static_cast<size_t>(y - r0) * rowFloats], taps, w, s.acc.data(), s.total.data(),
                      s.down.data());
            packRow(s.down.data(), out->row(y), w);
        }
    }, std::max(32, 4 * reach));
    out->markDirty();
    return out;
}

}  // namespace imaging
