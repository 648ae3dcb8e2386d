/*
 * Pushes one picture through a stage from a temporary source and returns what comes out.
 */
#include "platform/imaging/StillFilter.h"

#include "platform/imaging/PictureSource.h"

namespace imaging {

graphics::ImagePtr filterStillThrough(const std::shared_ptr<Input>& input, Output& output,
                                      const graphics::ImagePtr& picture) {
    if (!input || !picture) return nullptr;
    PictureSource source(picture);
    source.addTarget(input, 0);
    // The capture is requested before processImage sends the frame, and read only afterwards.
    output.useNextFrameForImageCapture();
    source.processImage();
    auto result = output.imageFromCurrentFramebuffer();
    if (result == picture) result = picture->copy();
    return result;
}

}  // namespace imaging
