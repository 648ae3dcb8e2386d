#pragma once
// The blurred copy of the playing clip that fills the canvas behind it:
// the clip's frames from a movie source, the ten adjustments at the
// editor's values, the colour lookup when one is applied, a wide Gaussian
// blur, then the canvas-sized view. The editor feeds it from the player's
// item; the same chain can be fed from a file.

#include <memory>
#include <vector>

#include "kit/LookupIntensityFilter.h"
#include "kit/PhotoAdjustments.h"
#include "platform/imaging/GaussianBlurFilter.h"
#include "platform/imaging/MovieSource.h"
#include "platform/ui/LiveVideoView.h"

namespace velta {

struct BlurredClipChain {
    // The blur slider's radius in pixels: its range and starting value.
    // The blur's sigma is the radius times the spacing.
    static constexpr double kRadiusStart = 12, kRadiusMinimum = 2, kRadiusMaximum = 40;
    static constexpr double kTexelSpacing = 3;

    imaging::MovieSourcePtr source;
    std::vector<std::shared_ptr<imaging::Filter>> adjusters;
    std::shared_ptr<LookupIntensityFilter> lookup;  // none without a colour filter
    std::shared_ptr<imaging::GaussianBlurFilter> blur;

    // Links `source` through the adjustments (set to `values`), the lookup
    // picture `lut` at `intensity` (when given) and a blur of `radius`
    // pixels into `view`, which then tells the source the size it draws.
    // Nothing is started.
    static BlurredClipChain link(imaging::MovieSourcePtr source, const PhotoAdjustments& values,
                                 const graphics::ImagePtr& lut, double intensity, double radius,
                                 ui::LiveVideoView& view);
};

}  // namespace velta
