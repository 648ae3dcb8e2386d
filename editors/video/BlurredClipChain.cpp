#include "editors/video/BlurredClipChain.h"

#include "editors/video/VideoAdjustFilters.h"

namespace velta {

BlurredClipChain BlurredClipChain::link(imaging::MovieSourcePtr source, const PhotoAdjustments& values,
                                        const graphics::ImagePtr& lut, double intensity, double radius,
                                        ui::LiveVideoView& view) {
    BlurredClipChain chain;
    chain.source = std::move(source);
    chain.adjusters = videoAdjustmentFilters(values);
    std::shared_ptr<imaging::Output> last = chain.adjusters.back();
    if (lut) chain.lookup = LookupIntensityFilter::initWithImage(lut, intensity);
    if (chain.lookup) {
        last->addTarget(chain.lookup);
        last = chain.lookup;
    }
    chain.blur = std::make_shared<imaging::GaussianBlurFilter>(radius, kTexelSpacing);
    last->addTarget(chain.blur);
    chain.blur->addTarget(view.input());
    chain.source->addTarget(chain.adjusters.front());
    view.setFeedingSource(chain.source);
    return chain;
}

}  // namespace velta
