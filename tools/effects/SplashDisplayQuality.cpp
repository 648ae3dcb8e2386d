/*
 * Compares the density at which a picture reaches the device with the picture's own density, and
 * lowers the context's interpolation when the first is under half the second; otherwise the
 * context keeps its setting.
 */
#include "tools/effects/SplashDisplayQuality.h"

#include <cmath>

namespace velta {

namespace {
constexpr double kSmoothDensityFloor = 0.5;
}  // namespace

void chooseSplashInterpolation(graphics::Context& context, double pictureScale) {
    const auto t = context.transform();
    // The length of the transform's first column is its horizontal scale, whatever the rotation.
    // With scale 3 and no zoom, a picture of 10 pixels per point gives 3 / 10 = 0.3 and is drawn
    // low; at zoom 2 it gives 0.6 and is left alone.
    const double devicePerPoint = std::hypot(t.a, t.b) * context.scale();
    // Written as a negation so that a NaN scale is turned away along with zero and negative ones.
    if (!(pictureScale > 0) || !std::isfinite(devicePerPoint)) return;
    if (devicePerPoint / pictureScale < kSmoothDensityFloor)
        context.setInterpolationQuality(graphics::InterpolationQuality::Low);
}

}  // namespace velta
