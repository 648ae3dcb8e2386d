/*
 * Passes the results of the crop, picker and eraser screens on to the free collage editor. The
 * editor is held weakly and locked anew for each answer, so a result that arrives after the editor
 * is gone is dropped, and this object does not keep it alive.
 */
#include "editors/collage/FreeCollageAnswers.h"

#include "editors/collage/FreeCollageViewController.h"

namespace velta {

void FreeCollageAnswers::cropViewControllerDidCropToImage(CropScreenController&, const graphics::ImagePtr& image,
                                                          const foundation::Rect& rect, int angle) {
    if (auto editor = editor_.lock()) editor->cropViewControllerDidCropToImage(image, rect, angle);
}

void FreeCollageAnswers::cropViewControllerDidFinishCancelled(CropScreenController&, bool) {
    if (auto editor = editor_.lock()) editor->cropViewControllerDidFinishCancelled();
}

void FreeCollageAnswers::imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images, const Picker&) {
    if (auto editor = editor_.lock()) editor->imageSelectionDidFinishWithImages(images);
}

void FreeCollageAnswers::imageSelectionDidCancelByController(const Picker&) {
    if (auto editor = editor_.lock()) editor->imageSelectionDidCancel();
}

void FreeCollageAnswers::ImageEraserDidFinishWithErasedImage(const graphics::ImagePtr& picture,
                                                             ImageEraserViewController&) {
    auto editor = editor_.lock();
    if (!editor) return;
    // The flag is fixed at construction, so an eraser on a sticker needs an answer object of its
    // own.
    if (forSticker_) editor->stickerErased(picture);
    else editor->ImageEraserDidFinishWithErasedImage(picture);
}

}  // namespace velta
