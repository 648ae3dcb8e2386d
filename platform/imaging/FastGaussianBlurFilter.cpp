/*
 * Blurs a four-channel, 8-bit picture with three running-sum box passes in each direction. render
 * picks one of two routes from sigma. The direct route runs blurRows into the output and then
 * blurColumns in place on it, so rows must come first. The reduced route runs averaged, blurSmall
 * and stretched, and keeps its values in floating point until the output is written. Both routes
 * share threeBoxes and get their half widths from boxRadii.
 */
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
    // A box one sample wide changes nothing, but the data must still reach `out`, because the next
    // pass reads it there.
    if (r == 0) {
        std::copy(in, in + static_cast<size_t>(n) * lanes, out);
        return;
    }
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    auto at = [&](int i) { return in + static_cast<size_t>(std::clamp(i, 0, n - 1)) * lanes; };
    // The window of sample 0 spans -r..r, and its r + 1 positions -r..0 all clamp to sample 0.
    // With r = 2 and samples 10, 20, 30, 40, 50 the sum starts at 3 * 10 + 20 + 30 = 80, so the
    // first output is 16.
    for (int l = 0; l < lanes; ++l) sums[l] = static_cast<float>(r + 1) * in[l];
    for (int j = 1; j <= r; ++j) {
        const float* p = at(j);
        for (int l = 0; l < lanes; ++l) sums[l] += p[l];
    }
    for (int i = 0; i < n; ++i) {
        float* o = out + static_cast<size_t>(i) * lanes;
        // These are the sample entering and the one leaving as the window moves on to i + 1. In
        // the example above, 40 enters and a clamped 10 leaves: 110 / 5 = 22.
        const float* add = at(i + r + 1);
        const float* drop = at(i - r);
        for (int l = 0; l < lanes; ++l) {
            // The output is stored before the sum slides, while it still describes the window
            // centred on i. `in` and `out` must be separate buffers, since samples up to r behind
            // i are read again as they drop out.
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
    // Three passes leave the result in `b`; swapping exchanges the storage without copying. Both
    // vectors must therefore have the same size, and callers must not keep pointers into them
    // across the call.
    a.swap(b);
}

// Adding a half makes the truncating cast round to nearest. The clamp comes after the addition, so
// 255 + 0.5 stays at 255 instead of leaving the range of the cast.
uint8_t rounded(float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

void blurRows(const graphics::Image& input, graphics::Image& output, const std::array<int, 3>& radii) {
    const int w = input.pixelWidth();
    parallelRows(input.pixelHeight(), [&](int y0, int y1) {
        // The work buffers belong to one range of rows, so ranges running in parallel share only
        // the input they read and write separate output rows.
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
    // Rounded up so that a partial strip is covered: 35 columns make 3 strips, the last one 3
    // pixels wide.
    const int strips = (w + kStripPixels - 1) / kStripPixels;
    parallelRows(strips, [&](int s0, int s1) {
        std::vector<float> a(static_cast<size_t>(h) * kStripPixels * kChannels), b(a.size());
        float sums[kStripPixels * kChannels];
        for (int s = s0; s < s1; ++s) {
            // Samples are packed `lanes` apart, so a narrow last strip uses just the front of the
            // buffers; 3 pixels give 12 lanes.
            const int x0 = s * kStripPixels, lanes = std::min(kStripPixels, w - x0) * kChannels;
            for (int y = 0; y < h; ++y) {
                const uint8_t* row = picture.data() + static_cast<size_t>(y) * picture.stride() + x0 * kChannels;
                float* line = a.data() + static_cast<size_t>(y) * lanes;
                for (int l = 0; l < lanes; ++l) line[l] = row[l];
            }
            // The whole strip has been loaded by now, so writing it back over the same columns is
            // harmless. Strips cover separate columns and can run in parallel.
            threeBoxes(a, b, h, lanes, radii, sums);
            for (int y = 0; y < h; ++y) {
                uint8_t* row = picture.data() + static_cast<size_t>(y) * picture.stride() + x0 * kChannels;
                const float* line = a.data() + static_cast<size_t>(y) * lanes;
                for (int l = 0; l < lanes; ++l) row[l] = rounded(line[l]);
            }
        }
    }, 1);
}

// Large sigmas: the picture averaged over k x k blocks, blurred small with
// the rest of the variance, and stretched back bilinearly.
struct Small {
    int width = 0, height = 0;
    std::vector<float> pixels;  // width x height x 4
};

// Sizes are rounded up, so blocks at the right and bottom edges may be partial. Parallel ranges
// are counted in block rows, which keeps each output line with a single writer.
Small averaged(const graphics::Image& input, int k) {
    const int w = input.pixelWidth(), h = input.pixelHeight();
    Small small{(w + k - 1) / k, (h + k - 1) / k, {}};
    small.pixels.assign(static_cast<size_t>(small.width) * small.height * kChannels, 0.0f);
    parallelRows(small.height, [&](int y0, int y1) {
        for (int sy = y0; sy < y1; ++sy) {
            float* line = small.pixels.data() + static_cast<size_t>(sy) * small.width * kChannels;
            const int rowEnd = std::min(h, (sy + 1) * k);
            for (int y = sy * k; y < rowEnd; ++y) {
                const uint8_t* src = input.data() + static_cast<size_t>(y) * input.stride();
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < kChannels; ++c) line[(x / k) * kChannels + c] += src[x * kChannels + c];
            }
            const int rows = rowEnd - sy * k;
            for (int sx = 0; sx < small.width; ++sx) {
                // Divides by the pixels really summed, not by k * k, or partial blocks would
                // darken. With w = 10 and k = 4 the third block has 2 columns.
                const float inv = 1.0f / static_cast<float>(rows * (std::min(w, (sx + 1) * k) - sx * k));
                for (int c = 0; c < kChannels; ++c) line[sx * kChannels + c] *= inv;
            }
        }
    }, 4);
    return small;
}

// Works in place in one thread, going through scratch lines because boxLine can't overwrite its
// own input.
void blurSmall(Small& small, const std::array<int, 3>& radii) {
    const int w = small.width, h = small.height;
    float sums[kStripPixels * kChannels];
    // Rows.
    std::vector<float> rowA(static_cast<size_t>(w) * kChannels), rowB(rowA.size());
    for (int y = 0; y < h; ++y) {
        float* line = small.pixels.data() + static_cast<size_t>(y) * w * kChannels;
        std::copy(line, line + rowA.size(), rowA.begin());
        threeBoxes(rowA, rowB, w, kChannels, radii, sums);
        std::copy(rowA.begin(), rowA.end(), line);
    }
    // Columns, a strip of up to 16 pixels at a time.
    std::vector<float> colA(static_cast<size_t>(h) * kStripPixels * kChannels), colB(colA.size());
    for (int x0 = 0; x0 < w; x0 += kStripPixels) {
        const int lanes = std::min(kStripPixels, w - x0) * kChannels;
        for (int y = 0; y < h; ++y)
            std::copy_n(small.pixels.data() + (static_cast<size_t>(y) * w + x0) * kChannels, lanes,
                        colA.data() + static_cast<size_t>(y) * lanes);
        threeBoxes(colA, colB, h, lanes, radii, sums);
        for (int y = 0; y < h; ++y)
            std::copy_n(colA.data() + static_cast<size_t>(y) * lanes, lanes,
                        small.pixels.data() + (static_cast<size_t>(y) * w + x0) * kChannels);
    }
}

void stretched(const Small& small, int k, graphics::Image& output) {
    const int w = output.pixelWidth();
    // Source positions of the output's columns: index and weight.
    std::vector<int> x0s(static_cast<size_t>(w));
    std::vector<float> fx(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        // Maps pixel centres onto block centres. With k = 4, x = 5 gives 5.5 / 4 - 0.5 = 0.875,
        // while x = 0 gives -0.375 and is clamped to the first block.
        float u = std::clamp((static_cast<float>(x) + 0.5f) / static_cast<float>(k) - 0.5f, 0.0f,
                             static_cast<float>(small.width - 1));
        // Stopping at width - 2 leaves a right neighbour, so the last block is reached with weight
        // 1. With a single block, index and weight are both 0.
        x0s[static_cast<size_t>(x)] = std::min(static_cast<int>(u), std::max(0, small.width - 2));
        fx[static_cast<size_t>(x)] = u - static_cast<float>(x0s[static_cast<size_t>(x)]);
    }
    parallelRows(output.pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            float v = std::clamp((static_cast<float>(y) + 0.5f) / static_cast<float>(k) - 0.5f, 0.0f,
                                 static_cast<float>(small.height - 1));
            int sy = std::min(static_cast<int>(v), std::max(0, small.height - 2));
            float fy = v - static_cast<float>(sy);
            int sy1 = std::min(sy + 1, small.height - 1);
            const float* top = small.pixels.data() + static_cast<size_t>(sy) * small.width * kChannels;
            const float* bottom = small.pixels.data() + static_cast<size_t>(sy1) * small.width * kChannels;
            uint8_t* dst = output.data() + static_cast<size_t>(y) * output.stride();
            for (int x = 0; x < w; ++x) {
                const int sx = x0s[static_cast<size_t>(x)], sx1 = std::min(sx + 1, small.width - 1);
                const float f = fx[static_cast<size_t>(x)];
                for (int c = 0; c < kChannels; ++c) {
                    float t = top[sx * kChannels + c] + (top[sx1 * kChannels + c] - top[sx * kChannels + c]) * f;
                    float b = bottom[sx * kChannels + c] + (bottom[sx1 * kChannels + c] - bottom[sx * kChannels + c]) * f;
                    dst[x * kChannels + c] = rounded(t + (b - t) * fy);
                }
            }
        }
    }, 8);
}

}  // namespace

int FastGaussianBlurFilter::reductionFactor(double sigma) {
    // The threshold is two steps, so a reduction starts at k = 2: sigma 7.9 gives 1, 8 gives 2 and
    // 12 gives 3.
    return sigma >= 2 * kReductionSigma ? static_cast<int>(sigma / kReductionSigma) : 1;
}

FastGaussianBlurFilter::FastGaussianBlurFilter(double blurRadiusInPixels, double texelSpacingMultiplier) {
    setBlurRadiusInPixels(blurRadiusInPixels);
    setTexelSpacingMultiplier(texelSpacingMultiplier);
}

void FastGaussianBlurFilter::setBlurRadiusInPixels(double value) { radius_ = std::clamp(value, 0.0, 200.0); }
void FastGaussianBlurFilter::setTexelSpacingMultiplier(double value) { spacing_ = std::clamp(value, 0.0, 10.0); }

std::array<int, 3> FastGaussianBlurFilter::boxRadii(double sigma) {
    constexpr int n = 3;
    // Written as a negated comparison so that NaN also ends up here.
    if (!(sigma > 0)) return {0, 0, 0};
    const double variance = sigma * sigma;
    int wl = static_cast<int>(std::floor(std::sqrt(12 * variance / n + 1)));
    if (wl % 2 == 0) --wl;
    wl = std::max(wl, 1);
    const int wu = wl + 2;
    // Solves for how many boxes take the narrower width. Sigma 2 gives widths 3 and 5 and m = 1.5,
    // rounded to 2, hence radii 1, 1, 2 and a variance of 40 / 12 = 3.33 against the wanted 4.
    const int m = std::clamp(static_cast<int>(std::lround((12 * variance - n * wl * wl - 4 * n * wl - 3 * n) /
                                                          (-4.0 * wl - 4))),
                             0, n);
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i) radii[static_cast<size_t>(i)] = ((i < m ? wl : wu) - 1) / 2;
    return radii;
}

bool FastGaussianBlurFilter::isNeutral() const {
    // Tests the radii rather than sigma, so a small sigma such as 0.4 also counts as neutral, and
    // Filter::receiveFrame passes the frame on without calling render.
    auto radii = boxRadii(sigma());
    return radii[0] == 0 && radii[1] == 0 && radii[2] == 0;
}

graphics::ImagePtr FastGaussianBlurFilter::render(const std::vector<graphics::ImagePtr>& inputs,
                                                  const graphics::ImagePtr& reuse) {
    auto out = outputLike(*inputs[0], reuse);
    if (!out) return nullptr;
    // Completes pending cairo drawing before the pixels are read directly from memory.
    cairo_surface_flush(inputs[0]->surface());
    // Capping k at the picture's sides keeps blocks no larger than the picture; one a single pixel
    // high or wide takes the direct route.
    const int k = std::min({reductionFactor(sigma()), inputs[0]->pixelWidth(), inputs[0]->pixelHeight()});
    if (k >= 2) {
        // The k x k averaging adds (k^2 - 1) / 12 of variance (in pixels^2);
        // the small picture's blur supplies the rest.
        const double rest = std::max(0.0, sigma() * sigma() - (double(k) * k - 1) / 12);
        auto small = averaged(*inputs[0], k);
        // Dividing by k converts sigma to block units. For sigma 20, k is 5, averaging supplies 24
        // / 12 = 2 of the 400, and the small blur gets sqrt(398) / 5, about 3.99.
        blurSmall(small, boxRadii(std::sqrt(rest) / k));
        stretched(small, k, *out);
    } else {
        auto radii = boxRadii(sigma());
        blurRows(*inputs[0], *out, radii);
        blurColumns(*out, radii);
    }
    out->markDirty();
    return out;
}

}  // namespace imaging
