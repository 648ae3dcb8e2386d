#include "platform/imaging/VignetteFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {

void VignetteFilter::setAlpha(double value) { alpha_ = std::clamp(value, 0.0, 1.0); }
void VignetteFilter::setStart(double value) { start_ = std::clamp(value, 0.0, 2.0); }
void VignetteFilter::setEnd(double value) { end_ = std::clamp(value, 0.0, 2.0); }

namespace {

// The row's constants: the weight of pixel i is
// smoothstep(start, end, distance from the centre) * alpha.
struct Shade {
    float dy, start, end, alpha, cx, iw;
    float col[3];
    float weight(int i) const {
        const float dx = (i + 0.5f) * iw - cx;
        return smoothstep(start, end, std::sqrt(dx * dx + dy * dy)) * alpha;
    }
    void apply(float* p, int i, float t) const {
        for (int c = 0; c < 3; ++c) p[4 * i + c] = mix(p[4 * i + c], col[c], t);
    }
};

#if defined(VELTA_IMAGING_AVX2)
// Pixels i..i + 7 with the operations of Shade. With `whole`, only when
// each of them has a weight (else nothing is written and it answers false).
[[gnu::target("avx2")]] bool shade8(const Shade& s, float* p, int i, bool whole) {
    const __m256i lanes = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);  // the pixels of Pixels8's lanes
    const __m256 xs = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(i), lanes));
    const __m256 dx = _mm256_sub_ps(_mm256_mul_ps(_mm256_add_ps(xs, _mm256_set1_ps(0.5f)), _mm256_set1_ps(s.iw)),
                                    _mm256_set1_ps(s.cx));
    const __m256 d = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_set1_ps(s.dy * s.dy)));
    __m256 t;
    if (s.start == s.end) {
        t = _mm256_and_ps(_mm256_cmp_ps(d, _mm256_set1_ps(s.start), _CMP_NLT_UQ), _mm256_set1_ps(1.f));
    } else {
        const __m256 u = clamp01x8(_mm256_div_ps(_mm256_sub_ps(d, _mm256_set1_ps(s.start)), _mm256_set1_ps(s.end - s.start)));
        t = _mm256_mul_ps(_mm256_mul_ps(u, u), _mm256_sub_ps(_mm256_set1_ps(3.f), _mm256_mul_ps(_mm256_set1_ps(2.f), u)));
    }
    t = _mm256_mul_ps(t, _mm256_set1_ps(s.alpha));
    if (whole && _mm256_movemask_ps(_mm256_cmp_ps(t, _mm256_setzero_ps(), _CMP_EQ_OQ)) != 0) return false;
    Pixels8 q = loadPixels8(p + 4 * i);
    q.r = mix8(q.r, _mm256_set1_ps(s.col[0]), t);
    q.g = mix8(q.g, _mm256_set1_ps(s.col[1]), t);
    q.b = mix8(q.b, _mm256_set1_ps(s.col[2]), t);
    storePixels8(q, p + 4 * i);
    return true;
}
#endif

}  // namespace

void VignetteFilter::processRow(float* p, int count, int y, int width, int height) const {
    Shade s{};
    s.dy = (y + 0.5f) / static_cast<float>(height) - static_cast<float>(center_.y);
    s.start = static_cast<float>(start_);
    s.end = static_cast<float>(end_);
    s.alpha = static_cast<float>(alpha_);
    s.col[0] = static_cast<float>(color_.r);
    s.col[1] = static_cast<float>(color_.g);
    s.col[2] = static_cast<float>(color_.b);
    s.cx = static_cast<float>(center_.x);
    s.iw = 1.f / static_cast<float>(width);
    [[maybe_unused]] const bool vector = hasAvx2();
    // With start <= end (and an alpha too big to wipe out a small weight)
    // the weight is 0 on one run of pixels about the centre column, where
    // mix leaves the pixel as it is: shade from both ends up to that run,
    // eight pixels a step while all eight have a weight.
    if (s.start <= s.end && (s.alpha == 0.f || s.alpha >= 1e-3f)) {
        int i = 0, last = count;
#if defined(VELTA_IMAGING_AVX2)
        while (vector && i + 8 <= count && shade8(s, p, i, true)) i += 8;
#endif
        for (float t; i < count && (t = s.weight(i)) != 0.f; ++i) s.apply(p, i, t);
#if defined(VELTA_IMAGING_AVX2)
        while (vector && last - 8 >= i && shade8(s, p, last - 8, true)) last -= 8;
#endif
        for (float t; last > i && (t = s.weight(last - 1)) != 0.f; --last) s.apply(p, last - 1, t);
        return;
    }
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    for (; vector && i + 8 <= count; i += 8) shade8(s, p, i, false);
#endif
    for (; i < count; ++i) s.apply(p, i, s.weight(i));
}

}  // namespace imaging
