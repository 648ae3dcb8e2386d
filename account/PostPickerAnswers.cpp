/*
 * Forwards the media picker's answer or cancellation to the post editor, together with the
 * controller to dismiss. Once the editor is gone, that controller is dismissed here instead, so
 * the picker does not stay on screen with nobody to close it.
 */
#include "account/PostPickerAnswers.h"

#include "account/NewInstagramPostViewController.h"
#include "input/TavorinMediaPickerController.h"
#include "platform/ui/NavigationController.h"

namespace velta {

namespace {

// What the editor dismisses: the picker's navigation controller.
std::shared_ptr<ui::ViewController> presented(const TavorinMediaPickerDelegate::Picker& picker) {
    if (!picker) return nullptr;
    if (auto* navigation = picker->navigationController())
        return std::static_pointer_cast<ui::ViewController>(navigation->shared_from_this());
    // With no navigation controller around it, the picker is itself what was presented.
    return picker;
}

}  // namespace

void PostPickerAnswers::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) {
    if (auto editor = editor_.lock()) editor->pickerAnswered(media, presented(controller));
    else if (auto shown = presented(controller)) shown->dismiss(true);
}

void PostPickerAnswers::imageSelectionDidCancelByController(const Picker& controller) {
    if (auto editor = editor_.lock()) editor->pickerCancelled(presented(controller));
    else if (auto shown = presented(controller)) shown->dismiss(true);
}

}  // namespace velta
