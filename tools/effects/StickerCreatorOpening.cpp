/*
 * Takes the user from a photo picker to the cut-out creator. start configures and presents the
 * picker with a new opener as its delegate; the picker's answers come back through the delegate
 * methods, and both kinds of pick meet in take. The opener carries the navigation stack, the
 * receiver and an optional creator across that wait. The creator is pushed from the completion of
 * the picker's dismissal, once its picture and receiver are set.
 */
#include "tools/effects/StickerCreatorOpening.h"

#include "input/PickedPhoto.h"
#include "input/PickerDismissal.h"
#include "input/TavorinMediaPickerController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "tools/effects/StickerCreatorViewController.h"

namespace velta {

namespace {

constexpr double kPictureSide = 1024;

}  // namespace

bool StickerCreatorOpening::start(ui::ViewController& presenter, ui::NavigationController* navigation,
                                  std::shared_ptr<StickerCreatorDelegate> receiver,
                                  std::shared_ptr<StickerCreatorViewController> creator) {
    auto pickerNavigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    auto picker = pickerNavigation
                      ? std::dynamic_pointer_cast<TavorinMediaPickerController>(pickerNavigation->topViewController())
                      : nullptr;
    // Covers a failed instantiation, a root that is not a navigation controller and a top screen
    // of another type, since each cast yields null. Nothing has been presented by then.
    if (!picker) {
        foundation::logLine("sticker creator: the media picker is not available");
        return false;
    }
    auto opening = std::make_shared<StickerCreatorOpening>();
    // Kept weakly, so an open picker does not prolong the stack's life; take checks whether it
    // still exists. The receiver and creator are held strongly until the opener goes.
    if (navigation)
        opening->navigation_ = std::static_pointer_cast<ui::NavigationController>(navigation->shared_from_this());
    opening->receiver_ = std::move(receiver);
    opening->creator_ = std::move(creator);
    picker->mediaType = 1;
    picker->minimumNoOfImages = 1;
    picker->maximumNoOfImages = 0;
    picker->isForEdit = true;
    picker->accessibilityValue = kPurpose;
    picker->setDeletage(opening);
    pickerNavigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    presenter.present(pickerNavigation, true);
    return true;
}

std::shared_ptr<StickerCreatorViewController> StickerCreatorOpening::makeCreator(
    const graphics::ImagePtr& picture, std::shared_ptr<StickerCreatorDelegate> receiver) {
    auto creator = std::dynamic_pointer_cast<StickerCreatorViewController>(
        ui::ScreenFactory::instantiate("Image", "StickerCreatorViewController"));
    if (creator) prepareCreator(*creator, picture, std::move(receiver));
    return creator;
}

void StickerCreatorOpening::prepareCreator(StickerCreatorViewController& creator, const graphics::ImagePtr& picture,
                                           std::shared_ptr<StickerCreatorDelegate> receiver) {
    // The picture is set before the creator is pushed, because its viewDidLoad builds the
    // free-hand canvas from it and builds none without a picture.
    creator.setOriginalImage(picture, false);
    creator.delegate = std::move(receiver);
}

void StickerCreatorOpening::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& picker) {
    auto asset = pickedAsset(media);
    // A library asset is requested fitted to a 1024 square. A ready image, in the next method,
    // goes on at its own size.
    take(asset ? PickedPhoto::fitted(*asset, {kPictureSide, kPictureSide}) : nullptr, picker);
}

void StickerCreatorOpening::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& picker) {
    take(image, picker);
}

void StickerCreatorOpening::imageSelectionDidCancelByController(const Picker& picker) { dismissMediaPicker(picker, nullptr); }

// Common end of both picks. A null picture or one without pixels ends in the error toast, and the
// creator is left untouched.
void StickerCreatorOpening::take(const graphics::ImagePtr& picture, const Picker& picker) {
    if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0) {
        dismissMediaPicker(picker, nullptr);
        ui::Toast::show(kError);
        return;
    }
    auto self = shared_from_this();
    // Capturing self keeps the opener alive until the completion runs, even if the picker has
    // dropped its delegate by then.
    dismissMediaPicker(picker, [self, picture] {
        auto navigation = self->navigation_.lock();
        auto creator = self->creator_;
        // A creator handed to start is reused; otherwise one is made now. makeCreator may return
        // null, hence the test before the push.
        if (creator) prepareCreator(*creator, picture, self->receiver_);
        else creator = makeCreator(picture, self->receiver_);
        if (!navigation) return foundation::logLine("sticker creator: no navigation stack to open the creator on");
        if (creator) navigation->pushViewController(creator, true);
    });
}

}  // namespace velta
