/*
 * Turns the picker's answers into two callbacks: a picked photo is loaded and passed to the
 * ready-picture answer, which reports it and then closes, while cancelling only closes.
 */
#include "editors/photo/BackdropSourceAnswers.h"

#include "input/PickedPhoto.h"

namespace velta {

void BackdropSourceAnswers::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) {
    auto asset = pickedAsset(media);
    if (!asset) return;  // a video: the picker stays
    auto picture = PickedPhoto::screenSized(*asset);
    if (!picture) return;  // unreadable: nothing changes, the picker stays
    imageSelectionDidFinishWithUIImage(picture, controller);
}

void BackdropSourceAnswers::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker&) {
    // A null picture is not reported, but the picker still closes.
    if (image && picked_) picked_(image);
    if (close_) close_();
}

void BackdropSourceAnswers::imageSelectionDidCancelByController(const Picker&) {
    if (close_) close_();
}

}  // namespace velta
