#pragma once
// The photo editor's "Color Pop", "Mosaic" and "Eraser" tools: present the
// splash screen over full screen, with this as its delegate (the screens own
// their delegate), and pass each answer on to the editor while it lives:
//   - the colour-pop and mosaic results go to setColorSplasedImage (they
//     start from the shown, edited picture shrunk by resizeImageIfNeeded);
//   - the eraser starts from the working copy, and its picture replaces the
//     working copy with the same steps as a mirror result.

#include <memory>
#include <string>

#include "tools/effects/ColorSplashCreatorDelegate.h"
#include "tools/effects/ImageEraserDelegate.h"

namespace velta {

class ImageEditorViewController;

class PhotoSplashAnswers : public ColorSplashCreatorDelegate, public ImageEraserDelegate {
public:
    explicit PhotoSplashAnswers(std::weak_ptr<ImageEditorViewController> editor) : editor_(std::move(editor)) {}

    // Presents "Nib"/`identifier` from `editor`; false (logged) when that
    // screen is not in the build or the editor has no photo.
    static bool present(ImageEditorViewController& editor, const std::string& identifier);

    void setColorSplasedImage(const graphics::ImagePtr& picture) override;
    void ImageEraserDidFinishWithErasedImage(const graphics::ImagePtr& picture, ImageEraserViewController&) override;

private:
    std::weak_ptr<ImageEditorViewController> editor_;
};

}  // namespace velta
