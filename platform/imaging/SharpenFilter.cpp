/*
 * Sharpens by weighing each pixel against its left, right, upper and lower neighbours. render()
 * has neighbourhoodRows supply three padded rows for each output row, and processArea() filters
 * them as interleaved pixels; processAreaPlanes() does the same sum on separate colour planes.
 * Both run the vector code first and finish the row with a scalar loop. Results are not clamped
 * here, and alpha is left as the output row has it.
 */
#include "platform/imaging/SharpenFilter.h"

#include <algorithm>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

#if defined(VELTA_IMAGING_AVX2)
// Two pixels a step over the padded rows t, m, b (pixel x at 4 (x + 1)),
// colour lanes as the scalar loop, alpha left as `o` has it; returns how
// many pixels it did.
[[gnu::target("avx2")]] int sharpenRowAvx2(const float* t, const float* m, const float* b, float* o, int w, float s,
                                           float centre) {
    const __m256 sv = _mm256_set1_ps(s), cv = _mm256_set1_ps(centre);
    // _mm256_set_epi32 lists lanes from the highest down, so the set lanes are 7 and 3, the alphas
    // of the two pixels. The blend below takes those from o and the rest from the sharpened
    // values.
    const __m256 alphaLane = _mm256_castsi256_ps(_mm256_set_epi32(-1, 0, 0, 0, -1, 0, 0, 0));
    int x = 0;
    for (; x + 2 <= w; x += 2) {
        const int i = 4 * x;
        const __m256 mid = _mm256_loadu_ps(m + i);
        // Offsets of 4 floats reach the same channel one pixel to either side. At the row's ends
        // these loads touch the padding pixels, so the rows need one on each side. The additions
        // follow the scalar loop's order, because float sums round differently in another order.
        const __m256 around = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_loadu_ps(m + i - 4), _mm256_loadu_ps(m + i + 4)), _mm256_loadu_ps(t + i)),
            _mm256_loadu_ps(b + i));
        const __m256 sharp = _mm256_sub_ps(_mm256_mul_ps(mid, cv), _mm256_mul_ps(sv, around));
        _mm256_storeu_ps(o + i, _mm256_blendv_ps(sharp, _mm256_loadu_ps(o + i), alphaLane));
    }
    return x;
}

// Eight pixels of a plane a step, the operations of sharpenRowAvx2 on
// each; returns how many pixels it did.
[[gnu::target("avx2")]] int sharpenPlaneAvx2(const float* t, const float* m, const float* b, float* o, int w, float s,
                                             float centre) {
    const __m256 sv = _mm256_set1_ps(s), cv = _mm256_set1_ps(centre);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256 around = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_loadu_ps(m + x - 1), _mm256_loadu_ps(m + x + 1)), _mm256_loadu_ps(t + x)),
            _mm256_loadu_ps(b + x));
        _mm256_storeu_ps(o + x, _mm256_sub_ps(_mm256_mul_ps(_mm256_loadu_ps(m + x), cv), _mm256_mul_ps(sv, around)));
    }
    return x;
}
#endif

}  // namespace

void SharpenFilter::processAreaPlanes([[maybe_unused]] const float* const* const* rows,
                                      [[maybe_unused]] float* const* out, [[maybe_unused]] int w) const {
#if defined(VELTA_IMAGING_AVX2)
    const float s = static_cast<float>(sharpness_), centre = 1.f + 4.f * s;
    for (int c = 0; c < 3; ++c) {
        // A plane has one float of padding before its first pixel, where the interleaved rows in
        // processArea() have four.
        const float *t = rows[0][c] + 1, *m = rows[1][c] + 1, *b = rows[2][c] + 1;
        float* o = out[c];
        // Starts at the count the vector code returned: with w 21 it did 16, and this loop does
        // the last 5.
        for (int x = sharpenPlaneAvx2(t, m, b, o, w, s, centre); x < w; ++x)
            o[x] = m[x] * centre - s * (m[x - 1] + m[x + 1] + t[x] + b[x]);
    }
#endif
}

// Negative values soften: at -0.2 the centre weight is 0.2 and each neighbour also counts 0.2, a
// plain mean of the five pixels.
void SharpenFilter::setSharpness(double value) { sharpness_ = std::clamp(value, -4.0, 4.0); }

void SharpenFilter::processArea(const float* const* rows, float* o, int, int w, int) const {
    // The five weights, centre and four times -s, add up to 1, so flat areas keep their level.
    // With s = 0.5, centre is 3, and a pixel of 0.6 among neighbours of 0.5 becomes 1.8 - 0.5 *
    // 2.0 = 0.8.
    const float s = static_cast<float>(sharpness_), centre = 1.f + 4.f * s;
    const float *t = rows[0] + 4, *m = rows[1] + 4, *b = rows[2] + 4;
    int x = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) x = sharpenRowAvx2(t, m, b, o, w, s, centre);
#endif
    for (; x < w; ++x)
        for (int c = 0; c < 3; ++c) {
            int i = 4 * x + c;
            o[i] = m[i] * centre - s * (m[i - 4] + m[i + 4] + t[i] + b[i]);
        }
}

graphics::ImagePtr SharpenFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    auto out = outputLike(*inputs[0], reuse);
    if (!out) return nullptr;
    const int w = inputs[0]->pixelWidth(), h = inputs[0]->pixelHeight();
    // The 1 is the reach in pixels and has to agree with processArea(), which reads one row up and
    // down and one pixel to each side.
    neighbourhoodRows(inputRows(inputs[0]), *out, 1,
                      [&](const float* const* rows, float* o, int y) { processArea(rows, o, y, w, h); });
    return out;
}

}  // namespace imaging
