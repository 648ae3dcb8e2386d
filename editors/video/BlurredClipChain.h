#pragma once
// The blurred copy of the playing clip that fills the canvas behind it:
// the clip's frames from a movie source, the ten adjustments at the
// editor's values, the colour lookup when one is applied, a wide Gaussian
// blur, then the canvas-sized view. The editor feeds it from the player's
// item; the same chain can be fed from a file.
//
// The copy is blurred anyway, so it asks its source for no size of its own:
// it takes the frames as they come for the clip's own view (fitted on the
// canvas). Asking for the canvas-filling size would make the item compose
// every frame larger than the clip's view needs, and that view shrink each
// one again. The blur's radius stays in pixels of the clip at its own size
// (ClipBlurFilter), so the copy looks the same whatever size its frames
// come at; being wide, the blur runs on a block-averaged picture
// (FastGaussianBlurFilter) and the view stretches the result over the
// canvas.

#include <memory>
#include <vector>

#include "kit/LookupIntensityFilter.h"
#include "kit/PhotoAdjustments.h"
#include "platform/foundation/Geometry.h"
#include "platform/imaging/FastGaussianBlurFilter.h"
#include "platform/imaging/MovieSource.h"
#include "platform/ui/LiveVideoView.h"

namespace velta {

// A wide blur whose radius is given in pixels of the clip at its own size
// and applied to frames of any size in proportion.
class ClipBlurFilter : public imaging::FastGaussianBlurFilter {
public:
    // `clipSize`: the clip's own pixel size (0 x 0: frames come at it).
    ClipBlurFilter(double radius, double texelSpacing, foundation::Size clipSize);
    // Takes effect from the next frame (change it through the source's
    // changeChain while frames run).
    void setClipRadius(double radius);
    double clipRadius() const { return clipRadius_; }

protected:
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double clipRadius_;
    double clipArea_;
};

struct BlurredClipChain {
    // The blur slider's radius in pixels: its range and starting value.
    // The blur's sigma is the radius times the spacing.
    static constexpr double kRadiusStart = 12, kRadiusMinimum = 2, kRadiusMaximum = 40;
    static constexpr double kTexelSpacing = 3;

    imaging::MovieSourcePtr source;
    std::vector<std::shared_ptr<imaging::Filter>> adjusters;
    std::shared_ptr<LookupIntensityFilter> lookup;  // none without a colour filter
    std::shared_ptr<ClipBlurFilter> blur;

    // Links `source` through the adjustments (set to `values`), the lookup
    // picture `lut` at `intensity` (when given) and a blur of `radius`
    // pixels of a clip of `clipSize` into `view`. Nothing is started.
    static BlurredClipChain link(imaging::MovieSourcePtr source, const PhotoAdjustments& values,
                                 const graphics::ImagePtr& lut, double intensity, double radius,
                                 foundation::Size clipSize, ui::LiveVideoView& view);
};

}  // namespace velta
