#include "platform/imaging/SelectiveBlurFilter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <cairo.h>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {

void SelectiveBlurFilter::setBlurRadiusInPixels(double value) { blur_ = std::clamp(value, 0.0, 200.0); }
void SelectiveBlurFilter::setExcludeCircleRadius(double value) { radius_ = std::clamp(value, 0.0, 2.0); }
void SelectiveBlurFilter::setExcludeBlurSize(double value) { edge_ = std::clamp(value, 0.0, 2.0); }
void SelectiveBlurFilter::setAspectRatio(double value) { aspect_ = std::clamp(value, 0.01, 100.0); }

namespace {

// Where the blur shows on the picture: t(x, y) of the header's formula.
struct FocusShape {
    float k, cx, cy, r0, r1;
    int w, h;
    float dyOf(int y) const { return ((y + 0.5f) / h) * k + 0.5f - 0.5f * k - cy; }
    float weight(int x, float dy) const {
        const float dx = (x + 0.5f) / w - cx;
        return smoothstep(r0, r1, std::sqrt(dx * dx + dy * dy));
    }
    // The pixels [x0, x1) of a row the blur does not reach (t = 0): one
    // run, as t only grows away from the centre column (each step of
    // weight() keeps the order of distances); x0 = x1 when the blur
    // reaches the whole row. The run's ends are found from the circle's
    // equation and then settled with weight() itself, so they are the
    // pixels a scan of the row would find.
    std::pair<int, int> clearSpan(float dy) const {
        const int mid = std::clamp(static_cast<int>(std::floor(cx * w - 0.5f)), 0, w - 1);
        int inside = -1;  // a pixel of the run
        for (int x = std::max(0, mid - 1); x <= std::min(w - 1, mid + 2) && inside < 0; ++x)
            if (weight(x, dy) == 0.f) inside = x;
        if (inside < 0) return {w, w};
        const double reach = r0 * r0 > dy * dy ? std::sqrt(double(r0) * r0 - double(dy) * dy) * w : 0.0;
        const double centre = double(cx) * w - 0.5;
        int x0 = std::clamp(static_cast<int>(std::ceil(centre - reach)), 0, inside);
        int x1 = std::clamp(static_cast<int>(std::floor(centre + reach)) + 1, inside + 1, w);
        // x0: the first pixel with t = 0; x1: one past the last.
        while (x0 < inside && weight(x0, dy) != 0.f) ++x0;
        while (x0 > 0 && weight(x0 - 1, dy) == 0.f) --x0;
        while (x1 > inside + 1 && weight(x1 - 1, dy) != 0.f) --x1;
        while (x1 < w && weight(x1, dy) == 0.f) ++x1;
        return {x0, x1};
    }
};

#if defined(VELTA_IMAGING_AVX2)
// Eight pixels a step of mixSpan, with its operations in its order, so
// the levels are the same. Returns the first pixel not done.
[[gnu::target("avx2")]] int mixSpanAvx2(const FocusShape& shape, float dy, const uint8_t* s, const uint8_t* b,
                                        uint8_t* o, int x0, int x1) {
    const __m256 half = _mm256_set1_ps(0.5f), w = _mm256_set1_ps(static_cast<float>(shape.w));
    const __m256 cx = _mm256_set1_ps(shape.cx), dy2 = _mm256_set1_ps(dy * dy);
    const __m256 r0 = _mm256_set1_ps(shape.r0), span = _mm256_set1_ps(shape.r1 - shape.r0);
    const __m256 three = _mm256_set1_ps(3.f), two = _mm256_set1_ps(2.f);
    const bool step = shape.r0 == shape.r1;
    const __m256i order = pixelOrder8();
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        const __m256 xs = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
        const __m256 dx = _mm256_sub_ps(_mm256_div_ps(_mm256_add_ps(xs, half), w), cx);
        const __m256 d = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), dy2));
        __m256 t;
        if (step) {
            t = _mm256_and_ps(_mm256_cmp_ps(d, r0, _CMP_NLT_UQ), _mm256_set1_ps(1.f));
        } else {
            const __m256 u = clamp01x8(_mm256_div_ps(_mm256_sub_ps(d, r0), span));
            t = _mm256_mul_ps(_mm256_mul_ps(u, u), _mm256_sub_ps(three, _mm256_mul_ps(two, u)));
        }
        __m256i levels[4];
        for (int p = 0; p < 4; ++p) {
            // Pixels 2p and 2p + 1, four channels each.
            const __m256 sv = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 4 * (x + 2 * p)))));
            const __m256 bv = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 4 * (x + 2 * p)))));
            const __m256 tp = _mm256_permutevar8x32_ps(t, _mm256_setr_epi32(2 * p, 2 * p, 2 * p, 2 * p, 2 * p + 1, 2 * p + 1, 2 * p + 1, 2 * p + 1));
            levels[p] = _mm256_cvttps_epi32(_mm256_add_ps(mix8(sv, bv, tp), half));
        }
        // Halves hold pixels 0 2 4 6 and 1 3 5 7 after packing: put them in order.
        const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(levels[0], levels[1]), _mm256_packus_epi32(levels[2], levels[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 4 * x), _mm256_permutevar8x32_epi32(packed, order));
    }
    return x;
}
#endif

// Pixels [x0, x1) of a row: the picture `s` mixed with its blur `b` by t.
void mixSpan(const FocusShape& shape, float dy, const uint8_t* s, const uint8_t* b, uint8_t* o, int x0, int x1) {
    int x = x0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) x = mixSpanAvx2(shape, dy, s, b, o, x0, x1);
#endif
    for (; x < x1; ++x) {
        const float t = shape.weight(x, dy);
        for (int c = 0; c < 4; ++c) o[4 * x + c] = static_cast<uint8_t>(mix(s[4 * x + c], b[4 * x + c], t) + 0.5f);
    }
}

}  // namespace

graphics::ImagePtr SelectiveBlurFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& in = inputs[0];
    auto out = outputLike(*in, reuse);
    if (!out) return nullptr;
    if (!gaussian_ || gaussianSigma_ != blur_) {
        gaussian_ = std::make_unique<FixedGaussian>(blur_);
        gaussianSigma_ = blur_;
    }
    const FixedGaussian& gaussian = *gaussian_;
    const int w = in->pixelWidth(), h = in->pixelHeight();
    FocusShape shape;
    shape.k = static_cast<float>(aspect_);
    shape.cx = static_cast<float>(center_.x);
    shape.cy = static_cast<float>(center_.y) * shape.k + 0.5f - 0.5f * shape.k;
    shape.r1 = static_cast<float>(radius_);
    shape.r0 = static_cast<float>(radius_ - edge_);
    shape.w = w;
    shape.h = h;
    cairo_surface_flush(in->surface());
    // Each row blurs only the pixels it shows blurred: the sharp circle is
    // neither blurred nor mixed.
    parallelRows(h, [&](int y0, int y1) {
        thread_local FixedGaussian::Scratch scratch;
        thread_local std::vector<uint8_t> blurred;
        blurred.resize(4 * static_cast<size_t>(w));
        uint8_t* b = blurred.data();
        auto blur = [&](int y, int x0, int x1) { gaussian.blurRow(*in, y, x0, x1, b + 4 * static_cast<size_t>(x0), scratch); };
        for (int y = y0; y < y1; ++y) {
            const float dy = shape.dyOf(y);
            const auto [clear0, clear1] = shape.clearSpan(dy);
            const uint8_t* s = reinterpret_cast<const uint8_t*>(in->row(y));
            uint8_t* o = reinterpret_cast<uint8_t*>(out->row(y));
            if (clear1 > clear0) {
                // t = 0: mix gives the picture's own levels.
                std::copy(in->row(y) + clear0, in->row(y) + clear1, out->row(y) + clear0);
                if (clear1 - clear0 > 2 * gaussian.radius()) {
                    blur(y, 0, clear0);
                    blur(y, clear1, w);
                } else {
                    blur(y, 0, w);  // the two sides' blurs would read the same pixels
                }
                mixSpan(shape, dy, s, b, o, 0, clear0);
                mixSpan(shape, dy, s, b, o, clear1, w);
            } else {
                blur(y, 0, w);
                mixSpan(shape, dy, s, b, o, 0, w);
            }
        }
    }, 16);
    out->markDirty();
    return out;
}

}  // namespace imaging
