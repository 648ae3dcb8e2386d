/*
 * Makes retouched copies of a still picture: smoothed skin, a box blur, and bulges over eyes or
 * mouths. The bulges are chained, each one working on the result of the one before, so those of
 * neighbouring faces add up. No state is kept between calls, and a null picture gives null, or 0
 * for the side length.
 */
#include "editors/photo/RetouchPictures.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/imaging/BeautifySkinFilter.h"
#include "platform/imaging/BlurEffect.h"
#include "platform/imaging/BumpDistortionEffect.h"
#include "platform/imaging/StillFilter.h"

namespace velta {

namespace {

// Flips y from a top-left to a bottom-left origin: y 300 in a picture 1000 pixels high is logged
// as 700.
void logPosition(const char* what, foundation::Point p, double height) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %g %g", what, p.x, height - p.y);
    foundation::logLine(line);
}

// Hands back its input when the effect yields nothing, so a failed bump is skipped and the chain
// in the callers never holds null.
graphics::ImagePtr bump(const graphics::ImagePtr& picture, foundation::Point centre, double radius, double scale) {
    imaging::BumpDistortionEffect effect;
    effect.center = centre;
    effect.radius = radius;
    effect.scale = scale;
    auto out = effect.apply(*picture);
    return out ? out : picture;
}

// A face box of 400 x 480 gives 400, hence an eye radius of 50 and a mouth radius of about 133.
double shorterFaceSide(const imaging::Face& face) {
    return std::min(face.bounds.width(), face.bounds.height());
}

}  // namespace

graphics::ImagePtr RetouchPictures::smoothed(const graphics::ImagePtr& picture, double value) {
    if (!picture) return nullptr;
    // Written as a negated comparison so that NaN also takes the unfiltered path; "value <= 0"
    // would let it through to the filter.
    if (!(value > 0)) return picture->copy();
    auto filtered = imaging::filterStill(imaging::BeautifySkinFilter::initWithIntensity(value), picture->copy());
    return filtered ? filtered : picture->copy();
}

graphics::ImagePtr RetouchPictures::blurredImageWithImage(const graphics::ImagePtr& picture) {
    if (!picture) return nullptr;
    imaging::BlurEffect blur(imaging::BlurEffect::Kind::Box);
    blur.radius = kAcneBlurRadius;
    auto out = blur.apply(*picture);
    // Unlike smoothed, a failure here gives null and not a copy, so the caller has to check the
    // result.
    if (!out) return nullptr;
    out->setScale(1);
    return out;
}

graphics::ImagePtr RetouchPictures::bumpedEyes(const graphics::ImagePtr& picture,
                                               const std::vector<imaging::Face>& faces, double scale) {
    if (!picture) return nullptr;
    const double height = picture->pixelHeight();
    auto current = picture->copy();
    for (const auto& face : faces) {
        const double radius = kEyeRadius * shorterFaceSide(face);
        if (face.hasLeftEyePosition) {
            logPosition("Left eye", face.leftEyePosition, height);
            // The centre and radius stay those found on the untouched picture; they are not
            // measured again after an earlier bump has moved pixels.
            current = bump(current, face.leftEyePosition, radius, scale);
        }
        if (face.hasRightEyePosition) {
            logPosition("Right eye", face.rightEyePosition, height);
            current = bump(current, face.rightEyePosition, radius, scale);
        }
        if (face.hasMouthPosition) logPosition("Mouth", face.mouthPosition, height);
    }
    return current;
}

graphics::ImagePtr RetouchPictures::bumpedMouths(const graphics::ImagePtr& picture,
                                                 const std::vector<imaging::Face>& faces, double scale) {
    if (!picture) return nullptr;
    const double height = picture->pixelHeight();
    auto current = picture->copy();
    for (const auto& face : faces) {
        if (!face.hasMouthPosition) continue;
        logPosition("Mouth", face.mouthPosition, height);
        current = bump(current, face.mouthPosition, kMouthRadius * shorterFaceSide(face), scale);
    }
    return current;
}

double RetouchPictures::shorterSide(const graphics::ImagePtr& picture) {
    if (!picture) return 0;
    const auto size = picture->size();
    return std::min(size.width, size.height);
}

}  // namespace velta
