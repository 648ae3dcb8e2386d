/*
 * Passes the picker's and the crop screen's callbacks on to the editor, locking the weak pointer
 * anew for each one. If the editor is gone, the answer is dropped. The picker, the crop
 * controller, the crop rectangle, the angle and the cancel flag stop here; the editor gets at most
 * the picture or asset.
 */
#include "templates/editor/TemplateEditorAnswers.h"

#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

void TemplateEditorAnswers::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker&) {
    auto editor = editor_.lock();
    if (!editor) return;
    // Without an asset the pick ends as a cancel, so a living editor still hears back.
    if (auto asset = pickedAsset(media)) {
        editor->imageSelectionDidFinishWithImage(asset);
    } else {
        editor->imageSelectionDidCancel();  // a video file: photo slots take photos only
    }
}

void TemplateEditorAnswers::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker&) {
    if (auto editor = editor_.lock()) editor->imageSelectionDidFinishWithUIImage(image);
}

void TemplateEditorAnswers::imageSelectionDidCancelByController(const Picker&) {
    if (auto editor = editor_.lock()) editor->imageSelectionDidCancel();
}

void TemplateEditorAnswers::cropViewControllerDidCropToImage(CropScreenController&, const graphics::ImagePtr& image,
                                                             const foundation::Rect&, int) {
    if (auto editor = editor_.lock()) editor->cropViewControllerDidCropToImage(image);
}

void TemplateEditorAnswers::cropViewControllerDidFinishCancelled(CropScreenController&, bool) {
    if (auto editor = editor_.lock()) editor->cropViewControllerDidFinishCancelled();
}

}  // namespace velta
