/*
 * Creates the photo editor through the screen factory and hands it back configured for free
 * editing but not yet shown; presenting it is left to the caller.
 */
#include "home/HomeEditorOpening.h"

#include "editors/photo/ImageEditorViewController.h"
#include "app/NotBuiltYet.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace {

std::shared_ptr<ImageEditorViewController> makeEditor() {
    auto editor = std::dynamic_pointer_cast<ImageEditorViewController>(
        ui::ScreenFactory::instantiate("Image", "ImageEditorViewController"));
    // The cast gives null both when no screen was made and when it is of another class.
    if (!editor) sayNotBuiltYet("Home", "Image/ImageEditorViewController");
    return editor;
}

}  // namespace

std::shared_ptr<ImageEditorViewController> HomeEditorOpening::freePhotoEditor(const graphics::ImagePtr& picture) {
    // Without a picture no editor is made and no notice is shown.
    auto editor = picture ? makeEditor() : nullptr;
    if (!editor) return nullptr;
    editor->isFreePhotoEditing = true;
    editor->image = picture;
    return editor;
}

}  // namespace velta
