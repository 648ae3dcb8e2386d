/*
 * Turns the answers of a media picker into log lines and keeps no state. The callbacks for picks
 * share describe, so a single pick and a list read alike; a list gives one line for each item, and
 * none when empty.
 */
#include "input/PickerAnswerLog.h"

#include "model/Draft.h"
#include "platform/foundation/Log.h"

namespace velta {

std::string PickerAnswerLog::describe(const PickedMedia& media) {
    // An item without a photo asset is taken to be a video file.
    if (auto asset = pickedAsset(media)) return "photo " + asset->filePath.string();
    return "video " + pickedFile(media).string();
}

void PickerAnswerLog::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker&) {
    foundation::logLine(kPrefix + describe(media));
}

void PickerAnswerLog::imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images, const Picker&) {
    for (const auto& media : images) foundation::logLine(kPrefix + describe(media));
}

void PickerAnswerLog::imageSelectionDidCancelByController(const Picker&) {
    foundation::logLine(std::string(kPrefix) + "cancelled");
}

void PickerAnswerLog::imageSelectionLimitExceedbyController(const Picker&) {
    foundation::logLine(std::string(kPrefix) + "limit reached");
}

void PickerAnswerLog::editingResumeForDraft(const std::shared_ptr<Draft>& draft,
                                            const std::shared_ptr<ui::ViewController>&) {
    // A missing draft or name leaves "draft " with nothing after it.
    foundation::logLine(kPrefix + ("draft " + (draft ? draft->draftName.value_or("") : std::string())));
}

}  // namespace velta
