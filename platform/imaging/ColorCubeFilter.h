#pragma once
// Colour cube: a d x d x d table of straight RGBA floats, entry
// ((b_i * d + g_i) * d + r_i) * 4, sampled trilinearly at
// (r, g, b) * (d - 1); rgb' = the sampled colour, alpha' = alpha * the
// sampled alpha. d in 2..128 and exactly d^3 * 4 values; other data is
// refused with a log line and leaves pictures unchanged. Neutral: no data.

#include <vector>

#include "platform/imaging/Filter.h"

namespace imaging {

class ColorCubeFilter : public PointFilter {
public:
    ColorCubeFilter() = default;
    ColorCubeFilter(int dimension, std::vector<float> data) { setCube(dimension, std::move(data)); }
    // False (and the filter left without a cube) when the data does not fit.
    bool setCube(int dimension, std::vector<float> data);
    static bool isValidCube(int dimension, size_t valueCount);
    bool hasCube() const { return dimension_ > 0; }
    int dimension() const { return dimension_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;

protected:
    bool isNeutral() const override { return dimension_ == 0; }

private:
    int dimension_ = 0;
    std::vector<float> data_;
};

}  // namespace imaging
