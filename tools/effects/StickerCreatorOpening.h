#pragma once
// Opens the cut-out creator on a photo the user picks: presents the media
// picker for one photo and, once a picture came, dismisses the picker and
// pushes the creator (with the given receiver) on the given navigation
// stack. A pick that yields no picture dismisses the picker, shows
// "Error!" and opens nothing; back just dismisses it.
//
// The screens below the effect tools start it through the creator screen
// (StickerCreatorStarting), which hands itself over as the creator to push.
//
// The picker holds this opener (its delegate) until it goes away.

#include <memory>

#include "input/TavorinMediaPickerDelegate.h"
#include "kit/StickerCreatorDelegate.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace velta {

class StickerCreatorViewController;

class StickerCreatorOpening : public TavorinMediaPickerDelegate,
                              public std::enable_shared_from_this<StickerCreatorOpening> {
public:
    static constexpr const char* kPurpose = "Clip";
    static constexpr const char* kError = "Error!";

    // Presents the picker from `presenter`; false (logged) when there is no
    // picker. Without `navigation` a pick opens nothing (logged). A pick
    // pushes `creator`, or a creator made then when it is nullptr.
    static bool start(ui::ViewController& presenter, ui::NavigationController* navigation,
                      std::shared_ptr<StickerCreatorDelegate> receiver,
                      std::shared_ptr<StickerCreatorViewController> creator = nullptr);
    // A creator for `picture` answering `receiver` (nullptr when the
    // creator is not in this build).
    static std::shared_ptr<StickerCreatorViewController> makeCreator(const graphics::ImagePtr& picture,
                                                                     std::shared_ptr<StickerCreatorDelegate> receiver);
    // Gives `creator` its picture and receiver.
    static void prepareCreator(StickerCreatorViewController& creator, const graphics::ImagePtr& picture,
                               std::shared_ptr<StickerCreatorDelegate> receiver);

    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& picker) override;
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& picker) override;
    void imageSelectionDidCancelByController(const Picker& picker) override;

private:
    void take(const graphics::ImagePtr& picture, const Picker& picker);
    std::weak_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<StickerCreatorDelegate> receiver_;
    std::shared_ptr<StickerCreatorViewController> creator_;
};

}  // namespace velta
