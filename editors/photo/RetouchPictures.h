#pragma once
// The retouch tools' picture operations, on whole still pictures:
//   - smoothed: the skin-smoothing filter (BeautifySkinFilter built with the
//     value) over a copy of the picture; at 0 or below, an unfiltered copy;
//   - blurredImageWithImage: a box blur of radius 10 pixels, edges clamped,
//     at scale 1 with the picture's pixel size (the acne brush's paint);
//   - bumpedEyes / bumpedMouths: a lens bulge ("CIBumpDistortion") per eye
//     (left, then right) of every face with radius 0.125 x the shorter side
//     of the face box, or per mouth with radius a third of that side; the
//     bump's scale is the slider value (0: unchanged, above 0 enlarges,
//     below 0 shrinks). Faces without the position are skipped. Each
//     position is logged in bottom-left picture coordinates ("Left eye %g %g",
//     "Right eye %g %g", "Mouth %g %g").
// Face positions are in pixels of the picture, top-left origin. Every
// result is a new picture; the input is never changed.

#include <vector>

#include "platform/graphics/Image.h"
#include "platform/imaging/Face.h"

namespace velta {

class RetouchPictures {
public:
    static constexpr double kAcneBlurRadius = 10;
    static constexpr double kEyeRadius = 0.125;
    static constexpr double kMouthRadius = 1.0 / 3;

    static graphics::ImagePtr smoothed(const graphics::ImagePtr& picture, double value);
    static graphics::ImagePtr blurredImageWithImage(const graphics::ImagePtr& picture);
    static graphics::ImagePtr bumpedEyes(const graphics::ImagePtr& picture, const std::vector<imaging::Face>& faces,
                                         double scale);
    static graphics::ImagePtr bumpedMouths(const graphics::ImagePtr& picture, const std::vector<imaging::Face>& faces,
                                           double scale);
    // The shorter side of the picture's point size (the acne brush's measure).
    static double shorterSide(const graphics::ImagePtr& picture);
};

}  // namespace velta
