#pragma once
// The delegate of a media picker opened on its own (by name, from the walk
// program): it has no presenter to hand the picks to, so it writes each
// answer as a log line ("Media picker answered: photo /path", "video
// /path", "cancelled", "limit reached", "draft NAME").

#include "input/TavorinMediaPickerDelegate.h"

namespace velta {

class PickerAnswerLog : public TavorinMediaPickerDelegate {
public:
    static constexpr const char* kPrefix = "Media picker answered: ";
    // The log line's text for one picked item ("photo /path" or "video /path").
    static std::string describe(const PickedMedia& media);

    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) override;
    bool respondsToImageSelectionDidFinishWithImage() const override { return true; }
    void imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;
    void imageSelectionLimitExceedbyController(const Picker& controller) override;
    void editingResumeForDraft(const std::shared_ptr<Draft>& draft,
                               const std::shared_ptr<ui::ViewController>& controller) override;
};

}  // namespace velta
