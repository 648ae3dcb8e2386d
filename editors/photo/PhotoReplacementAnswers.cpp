/*
 * Passes the answers of the crop, picker, drawing, beauty, mirror and photo search screens on to
 * the photo editor. The editor is reached through editor_, which is locked anew for each answer,
 * so one that arrives after the editor is gone is dropped. Closing the search screen is the one
 * step done here and does not depend on the editor.
 */
#include "editors/photo/PhotoReplacementAnswers.h"

#include "editors/photo/ImageEditorViewController.h"
#include "input/SearchUnSplashViewController.h"
#include "input/TavorinMediaPickerController.h"
#include "platform/ui/NavigationController.h"

namespace velta {

void PhotoReplacementAnswers::cropViewControllerDidCropToImage(CropScreenController&, const graphics::ImagePtr&,
                                                               const foundation::Rect& rect, int angle) {
    // The cut picture is not used: the editor cuts its own photo.
    if (auto editor = editor_.lock()) editor->cropViewControllerDidCropToImage(rect, angle);
}

void PhotoReplacementAnswers::cropViewControllerDidFinishCancelled(CropScreenController&, bool) {
    if (auto editor = editor_.lock()) editor->cropViewControllerDidFinishCancelled();
}

void PhotoReplacementAnswers::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) {
    auto editor = editor_.lock();
    // The controller is checked as well because the media type is read from it; the other picker
    // answers ignore theirs.
    if (editor && controller) editor->imageSelectionDidFinishWithImage(pickedAsset(media), controller->mediaType);
}

void PhotoReplacementAnswers::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker&) {
    if (auto editor = editor_.lock()) editor->imageSelectionDidFinishWithUIImage(image);
}

void PhotoReplacementAnswers::imageSelectionDidCancelByController(const Picker&) {
    if (auto editor = editor_.lock()) editor->imageSelectionDidCancel();
}

// The rectangle goes along with the picture unchanged, so the editor alone decides how to use it.
void PhotoReplacementAnswers::imageWithDrawing(const graphics::ImagePtr& image, const foundation::Rect& rect) {
    if (auto editor = editor_.lock()) editor->imageWithDrawing(image, rect);
}

void PhotoReplacementAnswers::imagebyAfterBeautyEffect(const graphics::ImagePtr& picture) {
    if (auto editor = editor_.lock()) editor->imagebyAfterBeautyEffect(picture);
}

void PhotoReplacementAnswers::imagebyApplyingMirrorEffect(const graphics::ImagePtr& picture) {
    if (auto editor = editor_.lock()) editor->imagebyApplyingMirrorEffect(picture);
}

// The search screen is popped either way; a picked photo becomes the backdrop.
void PhotoReplacementAnswers::searchingDidCompleteWithImage(const graphics::ImagePtr& image,
                                                            SearchUnSplashViewController& controller) {
    // The backdrop is handed over before the pop starts. The pop stands outside the editor check,
    // so the screen closes even when no editor is left to take the photo.
    if (auto editor = editor_.lock()) editor->useFreePhotoBackdrop(image);
    if (auto* nav = controller.navigationController()) nav->popViewController(true);
}

// The editor is not told about a cancelled search, so its backdrop stays as it was. Without a
// navigation controller there is nothing to pop.
void PhotoReplacementAnswers::searchingDidCancelWithController(SearchUnSplashViewController& controller) {
    if (auto* nav = controller.navigationController()) nav->popViewController(true);
}

}  // namespace velta
