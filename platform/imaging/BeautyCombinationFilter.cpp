#include "platform/imaging/BeautyCombinationFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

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
#if defined(VELTA_IMAGING_AVX2)
    // Eight values, with the operations of operator() (a NaN reads as 0).
    [[gnu::target("avx2")]] __m256 operator()(__m256 v) const {
        const __m256 at = _mm256_mul_ps(clamp01x8(v), _mm256_set1_ps(static_cast<float>(kSteps)));
        const __m256i i = _mm256_min_epi32(_mm256_cvttps_epi32(at), _mm256_set1_epi32(kSteps - 1));
        __m256 lo, hi;
        gatherPairs8(values_, i, lo, hi);
        return mix8(lo, hi, _mm256_sub_ps(at, _mm256_cvtepi32_ps(i)));
    }
#endif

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

namespace {

#if defined(VELTA_IMAGING_AVX2)
// d B + (1 - d) O where `skin` is set, O elsewhere.
[[gnu::target("avx2")]] inline __m256 smoothed8(__m256 bv, __m256 ov, __m256 d, __m256 rest, __m256 skin) {
    return _mm256_blendv_ps(ov, _mm256_add_ps(_mm256_mul_ps(d, bv), _mm256_mul_ps(rest, ov)), skin);
}

// The edge map's red as unpackRow gives it, eight words a step.
[[gnu::target("avx2")]] inline __m256 edgeRed8(__m256i words) {
    const __m256 alphas = _mm256_cvtepi32_ps(_mm256_srli_epi32(words, 24));
    const __m256 k = _mm256_and_ps(_mm256_div_ps(_mm256_set1_ps(1.f), alphas),
                                   _mm256_cmp_ps(alphas, _mm256_setzero_ps(), _CMP_NEQ_UQ));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(words, 16), _mm256_set1_epi32(0xff))), k);
}

// Eight pixels with the operations of isSkin and combinePixel, so the
// results are the same: `op` (the original) becomes the result.
[[gnu::target("avx2")]] inline void combine8(const Pixels8& bp, __m256 cr, Pixels8& op, float d) {
    const LiftTable& lifted = liftTable();
    const __m256 vd = _mm256_set1_ps(d), rest = _mm256_set1_ps(1.f - d), spread = _mm256_set1_ps(0.0588f);
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 hi = _mm256_max_ps(_mm256_max_ps(op.r, op.g), op.b), lo = _mm256_min_ps(_mm256_min_ps(op.r, op.g), op.b);
    __m256 skin = _mm256_cmp_ps(cr, _mm256_set1_ps(0.2f), _CMP_LT_OQ);
    skin = _mm256_and_ps(skin, _mm256_cmp_ps(op.r, _mm256_set1_ps(0.3725f), _CMP_GT_OQ));
    skin = _mm256_and_ps(skin, _mm256_cmp_ps(op.g, _mm256_set1_ps(0.1568f), _CMP_GT_OQ));
    skin = _mm256_and_ps(skin, _mm256_cmp_ps(op.b, _mm256_set1_ps(0.0784f), _CMP_GT_OQ));
    skin = _mm256_and_ps(skin, _mm256_cmp_ps(op.r, op.b, _CMP_GT_OQ));
    skin = _mm256_and_ps(skin, _mm256_cmp_ps(_mm256_sub_ps(hi, lo), spread, _CMP_GT_OQ));
    skin = _mm256_and_ps(skin, _mm256_cmp_ps(_mm256_and_ps(_mm256_sub_ps(op.r, op.g), absMask), spread, _CMP_GT_OQ));
    op.r = lifted(smoothed8(bp.r, op.r, vd, rest, skin));
    op.g = lifted(smoothed8(bp.g, op.g, vd, rest, skin));
    op.b = lifted(smoothed8(bp.b, op.b, vd, rest, skin));
    op.a = smoothed8(bp.a, op.a, vd, rest, skin);
}

// Eight pixels a step over unpacked rows `b` and `o` (`o` becomes the
// result); the edge map's red is read straight from its words. Returns
// the pixels done.
[[gnu::target("avx2")]] int combineRowAvx2(const float* b, const uint32_t* edge, float* o, float d, int count) {
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);  // the lanes of Pixels8
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i words = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(edge + x)), order);
        Pixels8 op = loadPixels8(o + 4 * x);
        combine8(loadPixels8(b + 4 * x), edgeRed8(words), op, d);
        storePixels8(op, o + 4 * x);
    }
    return x;
}

// The same straight from the words of opaque rows into `out`, with the
// values unpacking and packing give; stops at the first eight pixels of
// which one is not opaque. Returns the pixels done.
[[gnu::target("avx2")]] int combineOpaqueRowAvx2(const uint32_t* b, const uint32_t* edge, const uint32_t* o,
                                                 uint32_t* out, float d, int count) {
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        Pixels8 bp, op;
        if (!loadOpaque8(b + x, bp) || !loadOpaque8(o + x, op)) break;
        combine8(bp, edgeRed8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(edge + x))), op, d);
        // The alpha is 1 or d + (1 - d): within a rounding of 1, it packs to 255.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), packOpaque8(op.r, op.g, op.b));
    }
    return x;
}
#endif

// One row: the original's floats in `o` become the result.
void combineRow(const float* b, const uint32_t* edge, float* c, float* o, float d, int w) {
    int x = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) x = combineRowAvx2(b, edge, o, d, w);
#endif
    if (x == w) return;
    unpackRow(edge + x, c, w - x);
    for (int i = x; i < w; ++i)
        BeautyCombinationFilter::combinePixel(&b[4 * i], &c[4 * (i - x)], &o[4 * i], d, &o[4 * i]);
}

}  // namespace

graphics::ImagePtr BeautyCombinationFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& orig = inputs[2];
    auto out = outputLike(*orig, reuse);
    if (!out) return nullptr;
    const int w = orig->pixelWidth();
    const float d = static_cast<float>(intensity_);
    parallelRows(orig->pixelHeight(), [&](int y0, int y1) {
        thread_local std::vector<float> rb, rc, ro;
        for (int y = y0; y < y1; ++y) {
            int x = 0;
#if defined(VELTA_IMAGING_AVX2)
            if (hasAvx2()) x = combineOpaqueRowAvx2(inputs[0]->row(y), inputs[1]->row(y), orig->row(y), out->row(y), d, w);
#endif
            if (x == w) continue;
            const size_t rest = static_cast<size_t>(w - x) * 4;
            rb.resize(rest);
            rc.resize(rest);
            ro.resize(rest);
            unpackRow(inputs[0]->row(y) + x, rb.data(), w - x);
            unpackRow(orig->row(y) + x, ro.data(), w - x);
            combineRow(rb.data(), inputs[1]->row(y) + x, rc.data(), ro.data(), d, w - x);
            packRow(ro.data(), out->row(y) + x, w - x);
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
