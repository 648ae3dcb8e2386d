#pragma once
// The free collage's answers from the screens its photo actions open: the
// crop screen (which holds its delegate weakly), the media picker and the
// eraser (which keep theirs). Each answer goes on to the editor while the
// editor lives. An eraser opened on a sticker layer has answers of its own
// (`forSticker`), so its picture goes back to that sticker.

#include <memory>

#include "input/TavorinMediaPickerDelegate.h"
#include "kit/CropScreenControllerDelegate.h"
#include "tools/effects/ImageEraserDelegate.h"

namespace velta {

class FreeCollageViewController;

class FreeCollageAnswers : public CropScreenControllerDelegate,
                           public TavorinMediaPickerDelegate,
                           public ImageEraserDelegate {
public:
    explicit FreeCollageAnswers(std::weak_ptr<FreeCollageViewController> editor, bool forSticker = false)
        : editor_(std::move(editor)), forSticker_(forSticker) {}

    void cropViewControllerDidCropToImage(CropScreenController&, const graphics::ImagePtr& image,
                                          const foundation::Rect& rect, int angle) override;
    void cropViewControllerDidFinishCancelled(CropScreenController&, bool cancelled) override;

    bool respondsToImageSelectionDidFinishWithImage() const override { return false; }
    void imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;

    void ImageEraserDidFinishWithErasedImage(const graphics::ImagePtr& picture,
                                             ImageEraserViewController& controller) override;

private:
    std::weak_ptr<FreeCollageViewController> editor_;
    bool forSticker_ = false;
};

}  // namespace velta
