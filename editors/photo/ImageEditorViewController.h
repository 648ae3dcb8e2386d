#pragma once
// The one-photo editor: a canvas (viewMain) showing the photo in its own
// image view with the layers around it, a strip of tools under it and one
// bottom panel per tool that slides in over the strip. Every change of the
// photo's pixels re-runs the edit pipeline from the working copy.
//
// Storyboard "Image", identifier "ImageEditorViewController". The
// presenter sets the inputs below, then pushes the screen.

#include <memory>
#include <optional>

#include "model/Draft.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ImageEditorViewController : public ui::ViewController {
public:
    ImageEditorViewController();
    ~ImageEditorViewController() override;
    const char* className() const override { return "ImageEditorViewController"; }

    // ---- Inputs, read while the screen loads
    graphics::ImagePtr image;          // the photo; on a reopened draft, the restored working picture
    std::shared_ptr<Draft> draft;      // a photo draft to reopen, or none
    bool isFreePhotoEditing = false;   // start at the photo's own ratio
    bool isForEditImage = false;       // start at the photo's own ratio; "Change" edits
    bool isForSqaureImage = false;     // start at 1:1
    std::optional<graphics::Color> backgroundColor;  // solid canvas colour at the start

protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace velta
