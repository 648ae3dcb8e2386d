#include "platform/imaging/FastGaussianBlurFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <cairo.h>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

namespace {

constexpr int kChannels = 4;
constexpr int kStripPixels = 16;  // columns blurred together in the vertical pass

// One box pass over n samples of `lanes` interleaved values each (sample i,
// lane l at i * lanes + l), edges clamped.
void boxLine(const float* in, float* out, int n, int lanes, int r, float* sums) {
    if (r == 0) {
        std::copy(in, in + static_cast<size_t>(n) * lanes, out);
        return;
    }
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    auto at = [&](int i) { return in + static_cast<size_t>(std::clamp(i, 0, n - 1)) * lanes; };
    for (int l = 0; l < lanes; ++l) sums[l] = static_cast<float>(r + 1) * in[l];
    for (int j = 1; j <= r; ++j) {
        const float* p = at(j);
        for (int l = 0; l < lanes; ++l) sums[l] += p[l];
    }
    for (int i = 0; i < n; ++i) {
        float* o = out + static_cast<size_t>(i) * lanes;
        const float* add = at(i + r + 1);
        const float* drop = at(i - r);
        for (int l = 0; l < lanes; ++l) {
            o[l] = sums[l] * inv;
            sums[l] += add[l] - drop[l];
        }
    }
}

// The three passes, ending in `a`.
void threeBoxes(std::vector<float>& a, std::vector<float>& b, int n, int lanes, const std::array<int, 3>& radii,
                float* sums) {
    boxLine(a.data(), b.data(), n, lanes, radii[0], sums);
    boxLine(b.data(), a.data(), n, lanes, radii[1], sums);
    boxLine(a.data(), b.data(), n, lanes, radii[2], sums);
    a.swap(b);
}

uint8_t rounded(float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

void blurRows(const graphics::Image& input, graphics::Image& output, const std::array<int, 3>& radii) {
    const int w = input.pixelWidth();
    parallelRows(input.pixelHeight(), [&](int y0, int y1) {
        std::vector<float> a(static_cast<size_t>(w) * kChannels), b(a.size());
        float sums[kChannels];
        for (int y = y0; y < y1; ++y) {
            const uint8_t* src = input.data() + static_cast<size_t>(y) * input.stride();
            for (size_t i = 0; i < a.size(); ++i) a[i] = src[i];
            threeBoxes(a, b, w, kChannels, radii, sums);
            uint8_t* dst = output.data() + static_cast<size_t>(y) * output.stride();
            for (size_t i = 0; i < a.size(); ++i) dst[i] = rounded(a[i]);
        }
    }, 8);
}

void blurColumns(graphics::Image& picture, const std::array<int, 3>& radii) {
    const int w = picture.pixelWidth(), h = picture.pixelHeight();
    const int strips = (w + kStripPixels - 1) / kStripPixels;
    parallelRows(strips, [&](int s0, int s1) {
        std::vector<float> a(static_cast<size_t>(h) * kStripPixels * kChannels), b(a.size());
        float sums[kStripPixels * kChannels];
        for (int s = s0; s < s1; ++s) {
            const int x0 = s * kStripPixels, lanes = std::min(kStripPixels, w - x0) * kChannels;
            for (int y = 0; y < h; ++y) {
                const uint8_t* row = picture.data() + static_cast<size_t>(y) * picture.stride() + x0 * kChannels;
                float* line = a.data() + static_cast<size_t>(y) * lanes;
                for (int l = 0; l < lanes; ++l) line[l] = row[l];
            }
            threeBoxes(a, b, h, lanes, radii, sums);
            for (int y = 0; y < h; ++y) {
                uint8_t* row = picture.data() + static_cast<size_t>(y) * picture.stride() + x0 * kChannels;
                const float* line = a.data() + static_cast<size_t>(y) * lanes;
                for (int l = 0; l < lanes; ++l) row[l] = rounded(line[l]);
            }
        }
    }, 1);
}

}  // namespace

FastGaussianBlurFilter::FastGaussianBlurFilter(double blurRadiusInPixels, double texelSpacingMultiplier) {
    setBlurRadiusInPixels(blurRadiusInPixels);
    setTexelSpacingMultiplier(texelSpacingMultiplier);
}

void FastGaussianBlurFilter::setBlurRadiusInPixels(double value) { radius_ = std::clamp(value, 0.0, 200.0); }
void FastGaussianBlurFilter::setTexelSpacingMultiplier(double value) { spacing_ = std::clamp(value, 0.0, 10.0); }

std::array<int, 3> FastGaussianBlurFilter::boxRadii(double sigma) {
    constexpr int n = 3;
    if (!(sigma > 0)) return {0, 0, 0};
    const double variance = sigma * sigma;
    int wl = static_cast<int>(std::floor(std::sqrt(12 * variance / n + 1)));
    if (wl % 2 == 0) --wl;
    wl = std::max(wl, 1);
    const int wu = wl + 2;
    const int m = std::clamp(static_cast<int>(std::lround((12 * variance - n * wl * wl - 4 * n * wl - 3 * n) /
                                                          (-4.0 * wl - 4))),
                             0, n);
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i) radii[static_cast<size_t>(i)] = ((i < m ? wl : wu) - 1) / 2;
    return radii;
}

bool FastGaussianBlurFilter::isNeutral() const {
    auto radii = boxRadii(sigma());
    return radii[0] == 0 && radii[1] == 0 && radii[2] == 0;
}

graphics::ImagePtr FastGaussianBlurFilter::render(const std::vector<graphics::ImagePtr>& inputs,
                                                  const graphics::ImagePtr& reuse) {
    auto out = outputLike(*inputs[0], reuse);
    if (!out) return nullptr;
    auto radii = boxRadii(sigma());
    cairo_surface_flush(inputs[0]->surface());
    blurRows(*inputs[0], *out, radii);
    blurColumns(*out, radii);
    out->markDirty();
    return out;
}

}  // namespace imaging
