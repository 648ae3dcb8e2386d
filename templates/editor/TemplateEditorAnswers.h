#pragma once
// The template editor's answers to the picker and the crop screen. The
// picker holds its delegate strongly, so the editor hands it this small
// object, which reaches the editor only weakly and passes each answer on.

#include <memory>

#include "input/TavorinMediaPickerDelegate.h"
#include "kit/CropScreenControllerDelegate.h"

namespace velta {

class TemplateEditorViewController;

class TemplateEditorAnswers : public TavorinMediaPickerDelegate, public CropScreenControllerDelegate {
public:
    explicit TemplateEditorAnswers(std::weak_ptr<TemplateEditorViewController> editor) : editor_(std::move(editor)) {}

    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) override;
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;

    void cropViewControllerDidCropToImage(CropScreenController&, const graphics::ImagePtr& image,
                                          const foundation::Rect& rect, int angle) override;
    void cropViewControllerDidFinishCancelled(CropScreenController&, bool cancelled) override;

private:
    std::weak_ptr<TemplateEditorViewController> editor_;
};

}  // namespace velta
