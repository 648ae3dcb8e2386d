/*
 * Changes saturation with one weighted luma sum per pixel and one fused multiply-add per channel.
 * setSaturation() folds 1 - s into the luma weights, and the row and plane methods then read those
 * weights without changing them. For interleaved rows, AVX2 takes groups of eight and the
 * remaining pixels go to the scalar loop or to processRest; for separate planes, AVX-512 goes
 * first where the CPU has it and AVX2 continues from there.
 */
#include "platform/imaging/SaturationFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

using SaturationWeights = SaturationFilter::Weights;

#if defined(VELTA_IMAGING_AVX2)
// Eight pixels a step, each lane as the scalar loop.
struct Saturation8 {
    __m256 kr, kg, kb, s;
};

[[gnu::target("avx2,fma")]] inline Saturation8 broadcast8(const SaturationWeights& k) {
    return {_mm256_set1_ps(k.kr), _mm256_set1_ps(k.kg), _mm256_set1_ps(k.kb), _mm256_set1_ps(k.s)};
}

[[gnu::target("avx2,fma")]] inline void saturate8(Pixels8& q, const Saturation8& k) {
    // The luma has to be taken before any channel is overwritten, as it needs all three old
    // values.
    const __m256 l = fusedWeighted8(q, k.kr, k.kg, k.kb);
    q.r = _mm256_fmadd_ps(q.r, k.s, l);
    q.g = _mm256_fmadd_ps(q.g, k.s, l);
    q.b = _mm256_fmadd_ps(q.b, k.s, l);
}

// Returns how many pixels it did.
[[gnu::target("avx2,fma")]] int saturateRowAvx2(float* p, int count, const SaturationWeights& coefficients, bool clamp) {
    const Saturation8 k = broadcast8(coefficients);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 q = loadPixels8(p + 4 * i);
        saturate8(q, k);
        // processRow() passes false and so keeps values that overshoot, while processRowClamped()
        // passes true.
        if (clamp) clampPixels8(q);
        storePixels8(q, p + 4 * i);
    }
    return i;
}

// Pixels from..count - 1, eight a step.
[[gnu::target("avx2,fma")]] void saturatePlanesAvx2(float* const* planes, int from, int count,
                                                    const SaturationWeights& coefficients) {
    const Saturation8 k = broadcast8(coefficients);
    // Only the three colour planes are picked out, so an alpha plane is neither read nor written.
    float* const colours[3] = {planes[0], planes[1], planes[2]};
    for (int i = from; i + 8 <= count; i += 8) {
        Pixels8 q = loadColours8(colours, i);
        saturate8(q, k);
        clampColours8(q);
        storeColours8(q, colours, i);
    }
}

VELTA_AVX512_CODE_BEGIN
// Sixteen pixels a step, lane for lane saturate8; returns how many pixels
// it did.
VELTA_AVX512 int saturatePlanesAvx512(float* const* planes, int count, const SaturationWeights& coefficients) {
    const __m512 kr = _mm512_set1_ps(coefficients.kr), kg = _mm512_set1_ps(coefficients.kg),
                 kb = _mm512_set1_ps(coefficients.kb), s = _mm512_set1_ps(coefficients.s);
    float* const colours[3] = {planes[0], planes[1], planes[2]};
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        Colours16 q = loadColours16(colours, i);
        const __m512 l = fusedWeighted16(q, kr, kg, kb);
        q.r = _mm512_fmadd_ps(q.r, s, l);
        q.g = _mm512_fmadd_ps(q.g, s, l);
        q.b = _mm512_fmadd_ps(q.b, s, l);
        clampColours16(q);
        storeColours16(q, colours, i);
    }
    return i;
}
VELTA_AVX512_CODE_END
#endif

}  // namespace

void SaturationFilter::setSaturation(double value) {
    saturation_ = std::clamp(value, 0.0, 2.0);
    // The weights add up to t, so a grey pixel v gets l = (1 - s) v and comes back as v at any
    // setting. With s = 0.5, pure red (1, 0, 0) gives l = 0.5 * 0.2125 = 0.10625 and becomes
    // (0.60625, 0.10625, 0.10625). Above s = 1 the weights turn negative and push channels away
    // from the luma.
    const double t = 1.0 - saturation_;
    weights_ = {static_cast<float>(t * kLumaR), static_cast<float>(t * kLumaG), static_cast<float>(t * kLumaB),
                static_cast<float>(saturation_)};
}

void SaturationFilter::processRow(float* p, int count, int, int, int) const {
    const SaturationWeights k = weights_;
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = saturateRowAvx2(p, count, k, false);
#endif
    // Takes up where the vector code stopped, or does the whole row when i is still 0. std::fma
    // rounds once, as the vector multiply-add does, so a pixel's result does not hinge on which
    // loop reaches it.
    for (; i < count; ++i) {
        float* q = p + 4 * i;
        const float l = fusedWeighted(k.kr, k.kg, k.kb, q[0], q[1], q[2]);
        q[0] = std::fma(q[0], k.s, l);
        q[1] = std::fma(q[1], k.s, l);
        q[2] = std::fma(q[2], k.s, l);
    }
}

void SaturationFilter::processColourPlanes([[maybe_unused]] float* const* planes, [[maybe_unused]] int count) const {
#if defined(VELTA_IMAGING_AVX2)
    // With count 40, AVX-512 does pixels 0..31 and AVX2 does 32..39; without AVX-512, done is 0
    // and AVX2 starts at the first pixel. Both work in whole groups, so count should be a multiple
    // of eight.
    const int done = hasAvx512() ? saturatePlanesAvx512(planes, count, weights_) : 0;
    saturatePlanesAvx2(planes, done, count, weights_);
#endif
}

void SaturationFilter::processRowClamped(float* p, int count, int y, int width, int height) const {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) done = saturateRowAvx2(p, count, weights_, true);
#endif
    processRest(*this, p, done, count, y, width, height);
}

}  // namespace imaging
