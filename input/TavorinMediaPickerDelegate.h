#pragma once
// What the media picker answers its presenter. Every answer is optional
// (empty default bodies). The picker never dismisses itself: the receiver
// dismisses or pops it after an answer.
//
// A picked item is a library item (`photos::AssetPtr`) for a photo, or the
// path of the re-encoded copy in Documents/VIDEOS for a video.

#include <filesystem>
#include <memory>
#include <variant>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"

namespace ui {
class ViewController;
}

namespace velta {

class Draft;
class TavorinMediaPickerController;

using PickedMedia = std::variant<photos::AssetPtr, std::filesystem::path>;

// The library item of a photo pick, or nullptr for a video file.
inline photos::AssetPtr pickedAsset(const PickedMedia& media) {
    const auto* asset = std::get_if<photos::AssetPtr>(&media);
    return asset ? *asset : nullptr;
}
// The re-encoded file of a video pick, or an empty path for a photo.
inline std::filesystem::path pickedFile(const PickedMedia& media) {
    const auto* file = std::get_if<std::filesystem::path>(&media);
    return file ? *file : std::filesystem::path();
}

class TavorinMediaPickerDelegate {
public:
    using Picker = std::shared_ptr<TavorinMediaPickerController>;
    virtual ~TavorinMediaPickerDelegate() = default;

    // Single-pick mode, after a tap: a photo's library item, or a video's
    // re-encoded file. Sent only when respondsToImageSelectionDidFinishWithImage().
    virtual void imageSelectionDidFinishWithImage(const PickedMedia& /*media*/, const Picker& /*controller*/) {}
    virtual bool respondsToImageSelectionDidFinishWithImage() const { return true; }
    // True: a single video pick is answered with its library item, as a
    // photo is, instead of a re-encoded file (for screens that keep the
    // library item itself, such as the post scheduler).
    virtual bool answersVideosAsLibraryItems() const { return false; }
    // Done: the picks in pick order (never empty).
    virtual void imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& /*images*/,
                                                   const Picker& /*controller*/) {}
    // The free-photo search delivered a picture.
    virtual void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& /*image*/, const Picker& /*controller*/) {}
    // The back button.
    virtual void imageSelectionDidCancelByController(const Picker& /*controller*/) {}
    // A tap would pick more than maximumNoOfImages.
    virtual void imageSelectionLimitExceedbyController(const Picker& /*controller*/) {}
    // A draft was chosen; `controller` is the picker (also when the drafts
    // sheet pushed on it chose the draft), else the sheet itself.
    virtual void editingResumeForDraft(const std::shared_ptr<Draft>& /*draft*/,
                                       const std::shared_ptr<ui::ViewController>& /*controller*/) {}
};

}  // namespace velta
