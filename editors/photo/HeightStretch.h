#pragma once
// The height adjust screen's picture arithmetic. A horizontal band of the
// picture (its top at `top` and its height `height`, both fractions of the
// picture's height H) is stretched vertically by the factor 1 + v while the
// parts above and below keep their size, in the picture's own pixels:
//   top part    rows [0, B)            B = ceil(H * top)
//   band        rows [B, B + N)        N = ceil(H * height)
//   bottom part rows [B + N, H)        K = H - (B + N)
//   result      W x (B + F + K)        F = ceil(H * height * (1 + v))
// with the top and bottom parts copied and the band drawn stretched into
// F rows.
//
// Guarded forms: the band is kept inside the picture (top in 0..1, height
// in 0..1 - top, N no more than H - B, so K is never negative), and the
// factor is at least 1 (a value below 0 or not a number stretches
// nothing), so the result is never shorter than the picture and never has
// a part of negative height.

#include "platform/graphics/Image.h"

namespace velta {

class HeightStretch {
public:
    struct Band {
        double top = 0.25, height = 0.5;
    };
    struct Rows {
        int top = 0, band = 0, bottom = 0, stretched = 0;
    };

    // The band moved inside 0..1 (numbers that are not finite become 0).
    static Band clampedBand(Band band);
    // The factor 1 + v, at least 1.
    static double factor(double value);
    // Row counts for a picture `pixelHeight` rows tall.
    static Rows rows(int pixelHeight, Band band, double value);
    // The stretched picture at scale 1, or nullptr without a picture.
    static graphics::ImagePtr stretched(const graphics::ImagePtr& original, Band band, double value);
};

}  // namespace velta
