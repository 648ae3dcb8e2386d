#pragma once
// HSB colour matrix: rgb' = M * rgb, alpha kept, where M starts as the
// identity and each call multiplies a matrix onto it (applied after the
// earlier ones):
//   rotateHue(deg): rotation by deg about the grey axis (1, 1, 1);
//   adjustSaturation(s): mix with luma (0.3086, 0.6094, 0.0820):
//     row c = (1 - s) * (0.3086, 0.6094, 0.0820) + s * e_c;
//   adjustBrightness(b): rgb * b.
// s and b in 0..4. Neutral: the identity (after reset()).

#include <array>

#include "platform/imaging/Filter.h"

namespace imaging {

class HSBFilter : public PointFilter {
public:
    void reset();
    void rotateHue(double degrees);
    void adjustSaturation(double s);
    void adjustBrightness(double b);
    const std::array<double, 9>& matrix() const { return m_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;
    void processRowClamped(float* rgba, int count, int y, int width, int height) const override;

protected:
    bool isNeutral() const override;

private:
    void multiply(const std::array<double, 9>& a);
    std::array<double, 9> m_{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

}  // namespace imaging
