/*
 * Tones a picture by multiplying each pixel's colour by a single 3 x 3 matrix, leaving alpha as it
 * is. setIntensity() blends the identity with the sepia matrix once, so the pixel loops cost the
 * same at any intensity. The row methods run AVX2 in groups of eight and pass what is left to the
 * scalar loop or to processRest, while the plane method chains AVX-512 and AVX2.
 */
#include "platform/imaging/SepiaFilter.h"

#include <algorithm>

#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

using SepiaMatrix = SepiaFilter::Matrix;

#if defined(VELTA_IMAGING_AVX2)
// Eight pixels a step, each lane as the scalar loop.
struct SepiaMatrix8 {
    __m256 m[3][3];
};

[[gnu::target("avx2,fma")]] inline SepiaMatrix8 broadcast8(const SepiaMatrix& k) {
    SepiaMatrix8 v;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) v.m[i][j] = _mm256_set1_ps(k.m[i][j]);
    return v;
}

[[gnu::target("avx2,fma")]] inline void sepia8(Pixels8& q, const SepiaMatrix8& k) {
    // Red and green wait in locals because the later sums still need the old q.r and q.g. Blue is
    // the last sum, so it can go straight into q.
    const __m256 r = fusedWeighted8(q, k.m[0][0], k.m[0][1], k.m[0][2]);
    const __m256 g = fusedWeighted8(q, k.m[1][0], k.m[1][1], k.m[1][2]);
    q.b = fusedWeighted8(q, k.m[2][0], k.m[2][1], k.m[2][2]);
    q.r = r;
    q.g = g;
}

// Returns how many pixels it did.
[[gnu::target("avx2,fma")]] int sepiaRowAvx2(float* p, int count, const SepiaMatrix& matrix, bool clamp) {
    const SepiaMatrix8 k = broadcast8(matrix);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 q = loadPixels8(p + 4 * i);
        sepia8(q, k);
        // Needed when the caller wants limited values: the first sepia row adds up to 1.2, so at
        // intensity 1 a white pixel gets red 1.2.
        if (clamp) clampPixels8(q);
        storePixels8(q, p + 4 * i);
    }
    return i;
}

// Pixels from..count - 1, eight a step.
[[gnu::target("avx2,fma")]] void sepiaPlanesAvx2(float* const* planes, int from, int count, const SepiaMatrix& matrix) {
    const SepiaMatrix8 k = broadcast8(matrix);
    float* const colours[3] = {planes[0], planes[1], planes[2]};
    for (int i = from; i + 8 <= count; i += 8) {
        Pixels8 q = loadColours8(colours, i);
        sepia8(q, k);
        clampColours8(q);
        storeColours8(q, colours, i);
    }
}

VELTA_AVX512_CODE_BEGIN
// Sixteen pixels a step, lane for lane sepia8; returns how many pixels it
// did.
VELTA_AVX512 int sepiaPlanesAvx512(float* const* planes, int count, const SepiaMatrix& matrix) {
    // Each entry holds one matrix coefficient repeated in all sixteen lanes.
    __m512 k[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) k[r][c] = _mm512_set1_ps(matrix.m[r][c]);
    float* const colours[3] = {planes[0], planes[1], planes[2]};
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        Colours16 q = loadColours16(colours, i);
        // As in sepia8, the new red and green are stored only after the blue sum has read the old
        // ones.
        const __m512 r = fusedWeighted16(q, k[0][0], k[0][1], k[0][2]);
        const __m512 g = fusedWeighted16(q, k[1][0], k[1][1], k[1][2]);
        q.b = fusedWeighted16(q, k[2][0], k[2][1], k[2][2]);
        q.r = r;
        q.g = g;
        clampColours16(q);
        storeColours16(q, colours, i);
    }
    return i;
}
VELTA_AVX512_CODE_END
#endif

}  // namespace

void SepiaFilter::setIntensity(double value) {
    intensity_ = std::clamp(value, -4.0, 4.0);
    static constexpr double kSepia[3][3] = {
        {0.3588, 0.7044, 0.1368}, {0.2990, 0.5870, 0.1140}, {0.2392, 0.4696, 0.0912}};
    const double t = intensity_;
    // Only the diagonal gets the identity's share. At intensity 0.5, m[0][0] = 0.5 + 0.5 * 0.3588
    // = 0.6794 and m[0][1] = 0.5 * 0.7044 = 0.3522; at 0 the matrix is exactly the identity. At 2
    // the diagonal's share is -1, which carries the colour past the toned one.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) matrix_.m[i][j] = static_cast<float>((i == j ? 1.0 - t : 0.0) + t * kSepia[i][j]);
}

void SepiaFilter::processRow(float* p, int count, int, int, int) const {
    const SepiaMatrix k = matrix_;
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = sepiaRowAvx2(p, count, k, false);
#endif
    for (; i < count; ++i) {
        float* q = p + 4 * i;
        // The old colour is copied out first, since the loop overwrites q one channel at a time
        // while each sum needs all three.
        const float r = q[0], g = q[1], b = q[2];
        for (int c = 0; c < 3; ++c) q[c] = fusedWeighted(k.m[c][0], k.m[c][1], k.m[c][2], r, g, b);
    }
}

void SepiaFilter::processColourPlanes([[maybe_unused]] float* const* planes, [[maybe_unused]] int count) const {
#if defined(VELTA_IMAGING_AVX2)
    // The AVX2 pass starts at done, so no pixel is toned twice. It runs without a hasAvx2() test,
    // so callers need a CPU that has AVX2.
    const int done = hasAvx512() ? sepiaPlanesAvx512(planes, count, matrix_) : 0;
    sepiaPlanesAvx2(planes, done, count, matrix_);
#endif
}

void SepiaFilter::processRowClamped(float* p, int count, int y, int width, int height) const {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) done = sepiaRowAvx2(p, count, matrix_, true);
#endif
    // done is the count already toned and clamped; it stays 0 without AVX2, and processRest then
    // gets the whole row.
    processRest(*this, p, done, count, y, width, height);
}

}  // namespace imaging
