/*
 * Builds the filter path for a blurred clip: source, adjustment filters, an optional colour
 * lookup, blur, then the view. link wires the stages and returns them together in the chain. The
 * blur stage rescales its radius for each frame it renders, so smaller frames get a proportionally
 * smaller blur.
 */
#include "editors/video/BlurredClipChain.h"

#include <algorithm>
#include <cmath>

#include "editors/video/VideoAdjustFilters.h"

namespace velta {

ClipBlurFilter::ClipBlurFilter(double radius, double texelSpacing, foundation::Size clipSize)
    : FastGaussianBlurFilter(radius, texelSpacing),
      clipRadius_(radius),
      clipArea_(clipSize.width > 0 && clipSize.height > 0 ? clipSize.width * clipSize.height : 0) {}

void ClipBlurFilter::setClipRadius(double radius) {
    // The chosen radius is kept apart because render overwrites the base filter's radius on every
    // frame.
    clipRadius_ = radius;
    setBlurRadiusInPixels(radius);
}

graphics::ImagePtr ClipBlurFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    // Frames may come turned a quarter: compare areas, not widths.
    const double area = double(inputs[0]->pixelWidth()) * inputs[0]->pixelHeight();
    // The root turns an area ratio into a length ratio: a 960 x 540 frame of a 1920 x 1080 clip
    // gives 0.5, so radius 8 becomes 4. Larger frames stay at 1, as does an unknown clip size.
    const double scale = clipArea_ > 0 && area > 0 ? std::min(1.0, std::sqrt(area / clipArea_)) : 1;
    setBlurRadiusInPixels(clipRadius_ * scale);
    return FastGaussianBlurFilter::render(inputs, reuse);
}

BlurredClipChain BlurredClipChain::link(imaging::MovieSourcePtr source, const PhotoAdjustments& values,
                                        const graphics::ImagePtr& lut, double intensity, double radius,
                                        foundation::Size clipSize, ui::LiveVideoView& view) {
    BlurredClipChain chain;
    chain.source = std::move(source);
    chain.adjusters = videoAdjustmentFilters(values);
    // The adjuster list must not be empty, since both its ends are used here.
    std::shared_ptr<imaging::Output> last = chain.adjusters.back();
    if (lut) chain.lookup = LookupIntensityFilter::initWithImage(lut, intensity);
    if (chain.lookup) {
        last->addTarget(chain.lookup);
        last = chain.lookup;
    }
    chain.blur = std::make_shared<ClipBlurFilter>(radius, kTexelSpacing, clipSize);
    last->addTarget(chain.blur);
    chain.blur->addTarget(view.input());
    // Connected last, so the path to the view is complete before the source can feed it.
    chain.source->addTarget(chain.adjusters.front());
    return chain;
}

}  // namespace velta
