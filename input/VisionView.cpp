/*
 * Keeps one photo and turns it into a cut-out through a person mask requested from the segmenter.
 * The photo has to be set before applyFilter, which works on an upright copy, so setting another
 * photo during a run does not affect that run. Request ids decide whether an arriving mask still
 * belongs to the latest run.
 */
#include "input/VisionView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/imaging/BlendWithMaskEffect.h"

namespace velta {

std::shared_ptr<VisionView> VisionView::shared() {
    static const std::shared_ptr<VisionView> instance = std::make_shared<VisionView>();
    return instance;
}

void VisionView::getImageAfterCropingWithTopCropImage(graphics::ImagePtr image) { originalImage_ = std::move(image); }

void VisionView::applyFilter(Completion completion) {
    // A new run never shows an earlier photo's cut-out.
    finalFilterImage_.reset();
    graphics::ImagePtr photo;
    if (originalImage_ && originalImage_->pixelWidth() > 0 && originalImage_->pixelHeight() > 0)
        photo = originalImage_->normalizedOrientation();
    if (!photo) {
        // Zeroing the ids also makes a run still under way fail the id test when its mask arrives.
        running_ = 0;
        segmentationRequest_ = 0;
        foundation::dispatchMain([completion] {
            if (completion) completion(nullptr);
        });
        return;
    }
    std::weak_ptr<VisionView> weakSelf = std::static_pointer_cast<VisionView>(shared_from_this());
    running_ = segmenter_.requestMask(
        photo, [weakSelf, photo, completion](uint64_t requestID, std::shared_ptr<const imaging::PersonMask> mask) {
            auto self = weakSelf.lock();
            // A run that a later run replaced stores nothing and hands back nothing.
            if (!self || requestID != self->segmentationRequest_) {
                if (completion) completion(nullptr);
                return;
            }
            self->running_ = 0;
            self->finalFilterImage_ = cutOut(photo, mask.get());
            if (completion) completion(self->finalFilterImage_);
        });
    // The mask callback compares its id with this one, so it has to arrive after requestMask has
    // returned.
    segmentationRequest_ = running_;
}

graphics::ImagePtr VisionView::finalBackgroundRemove() const {
    return finalFilterImage_ ? finalFilterImage_ : graphics::Image::empty();
}

graphics::ImagePtr VisionView::cutOut(const graphics::ImagePtr& photo, const imaging::PersonMask* mask) {
    if (!photo || !mask || mask->width <= 0 || mask->height <= 0) return nullptr;
    imaging::BlendWithMaskEffect blend;
    blend.mask = mask->toImage();
    if (!blend.mask) return nullptr;
    return blend.apply(*photo);
}

}  // namespace velta
