/*
 * Folds hue, saturation and brightness changes into one 3x3 matrix of doubles, which the row
 * methods narrow to floats and apply to each pixel's colours. Adjustments accumulate until reset,
 * so setting an absolute value means resetting first. With AVX2, clamped rows go eight pixels a
 * step and processRest finishes them.
 */
#include "platform/imaging/HSBFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {

void HSBFilter::reset() { m_ = {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

// Exact comparison: adjustments that cancel only up to rounding still count as a change.
bool HSBFilter::isNeutral() const { return m_ == std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}; }

void HSBFilter::multiply(const std::array<double, 9>& a) {
    // The product is a * m_, built apart because every entry reads a whole column of the old m_.
    std::array<double, 9> r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i * 3 + j] += a[i * 3 + k] * m_[k * 3 + j];
    m_ = r;
}

void HSBFilter::rotateHue(double degrees) {
    if (degrees == 0) return;
    double t = degrees * M_PI / 180.0, c = std::cos(t), s = std::sin(t);
    // At 120 degrees c is -0.5 and both u and k * s are 0.5, so the rows become (0, 0, 1), (1, 0,
    // 0), (0, 1, 0): red moves to green.
    double k = 1.0 / std::sqrt(3.0), u = (1 - c) / 3.0;
    // Rodrigues' rotation about the unit vector (k, k, k).
    multiply({c + u, u - k * s, u + k * s,
              u + k * s, c + u, u - k * s,
              u - k * s, u + k * s, c + u});
}

void HSBFilter::adjustSaturation(double s) {
    s = std::clamp(s, 0.0, 4.0);
    if (s == 1) return;
    const double w[3] = {0.3086, 0.6094, 0.0820};
    std::array<double, 9> a{};
    // The weights sum to 1, so each row does too and greys keep their level at any s.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a[i * 3 + j] = (1 - s) * w[j] + (i == j ? s : 0.0);
    multiply(a);
}

void HSBFilter::adjustBrightness(double b) {
    b = std::clamp(b, 0.0, 4.0);
    if (b == 1) return;
    multiply({b, 0, 0, 0, b, 0, 0, 0, b});
}

namespace {

#if defined(VELTA_IMAGING_AVX2)
// Eight pixels a step with the operations of processRow, then clamped as
// clampRow clamps them. Returns the pixels done.
[[gnu::target("avx2")]] int matrixRowClampedAvx2(const float* m, float* p, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 q = loadPixels8(p + 4 * i);
        // All three sums need the old colours, which q loses one by one.
        const Pixels8 in = q;
        q.r = weighted8(in, m[0], m[1], m[2]);
        q.g = weighted8(in, m[3], m[4], m[5]);
        q.b = weighted8(in, m[6], m[7], m[8]);
        clampPixels8(q);
        storePixels8(q, p + 4 * i);
    }
    return i;
}
#endif

}  // namespace

void HSBFilter::processRowClamped(float* p, int count, int y, int width, int height) const {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) {
        float m[9];
        for (int i = 0; i < 9; ++i) m[i] = static_cast<float>(m_[i]);
        done = matrixRowClampedAvx2(m, p, count);
    }
#endif
    // For 19 pixels the vector path does 16, leaving 3 here.
    processRest(*this, p, done, count, y, width, height);
}

void HSBFilter::processRow(float* p, int count, int, int, int) const {
    float m[9];
    for (int i = 0; i < 9; ++i) m[i] = static_cast<float>(m_[i]);
    for (int i = 0; i < count; ++i) {
        float* q = p + 4 * i;
        float r = q[0], g = q[1], b = q[2];
        q[0] = m[0] * r + m[1] * g + m[2] * b;
        q[1] = m[3] * r + m[4] * g + m[5] * b;
        q[2] = m[6] * r + m[7] * g + m[8] * b;
    }
}

}  // namespace imaging
