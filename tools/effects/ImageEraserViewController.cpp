/*
 * Passes the erased picture to the delegate through answerAndClose; without a picture or a
 * delegate no answer is given.
 */
#include "tools/effects/ImageEraserViewController.h"

#include "kit/InkleDrawingView.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Nib", "ImageEraserViewController", ImageEraserViewController);

void ImageEraserViewController::saveImage() {
    auto picture = drawingView->image();
    auto receiver = delegate;
    // Held by the block, so the controller reference is valid when it runs.
    auto self = std::static_pointer_cast<ImageEraserViewController>(shared_from_this());
    answerAndClose([picture, receiver, self] {
        if (receiver && picture) receiver->ImageEraserDidFinishWithErasedImage(picture, *self);
    });
}

}  // namespace velta
