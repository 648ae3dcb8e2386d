#include "input/VisionView.h"

namespace velta {

std::shared_ptr<VisionView> VisionView::shared() {
    static const std::shared_ptr<VisionView> instance = std::make_shared<VisionView>();
    return instance;
}

void VisionView::getImageAfterCropingWithTopCropImage(graphics::ImagePtr image) { originalImage_ = std::move(image); }

void VisionView::applyFilter(Completion completion) {
    finalFilterImage_.reset();
    if (completion) completion(nullptr);
}

graphics::ImagePtr VisionView::finalBackgroundRemove() const {
    return finalFilterImage_ ? finalFilterImage_ : graphics::Image::empty();
}

graphics::ImagePtr VisionView::cutOut(const graphics::ImagePtr&, const imaging::PersonMask*) { return nullptr; }

}  // namespace velta
