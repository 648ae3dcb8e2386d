#include "editors/photo/PhotoEditPipeline.h"

namespace velta {

FrameGeometry FrameGeometry::forPhoto(foundation::Size, foundation::Size) { return {}; }

PhotoEditPipeline::PhotoEditPipeline() = default;

PhotoEditPipeline::Result PhotoEditPipeline::universalImageEdit() {
    Result result;
    if (subImage) result.picture = subImage->copy();
    return result;
}

bool PhotoEditPipeline::showsCompareButton() const { return false; }
bool PhotoEditPipeline::effectApplies() const { return false; }
std::shared_ptr<imaging::SelectiveBlurFilter> PhotoEditPipeline::focusFilter() { return selectiveBlur_; }
graphics::ImagePtr PhotoEditPipeline::applyLookup(const graphics::ImagePtr& p) const { return p; }
graphics::ImagePtr PhotoEditPipeline::applyAdjustments(const graphics::ImagePtr& p) { return p; }
graphics::ImagePtr PhotoEditPipeline::applyOverlay(const graphics::ImagePtr& p) const { return p; }
graphics::ImagePtr PhotoEditPipeline::applyFrame(const graphics::ImagePtr& p) const { return p; }
imaging::BlendMode PhotoEditPipeline::blendModeForOverlayType(long) { return imaging::BlendMode::Dissolve; }

}  // namespace velta
