/*
 * Runs the way from the media picker to a finished square photo. open() presents the picker with
 * this object as its delegate; a library asset is first read at the wanted size, while a ready
 * image is taken as it is, and both then go through cropFromPicker to the crop screen. The crop's
 * answer is passed to onCropped and the crop screen is popped. The steps share no stored picture:
 * each hands its image to the next.
 */
#include "account/ProfilePhotoChooser.h"

#include "input/PickedPhoto.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/CropScreenController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace {

constexpr int kSquarePreset = 0;

// What the picker answered from: its navigation controller, or itself.
std::shared_ptr<ui::ViewController> shownPicker(const TavorinMediaPickerDelegate::Picker& picker) {
    if (!picker) return nullptr;
    if (auto* navigation = picker->navigationController())
        return std::static_pointer_cast<ui::ViewController>(navigation->shared_from_this());
    return picker;
}

}  // namespace

std::shared_ptr<ProfilePhotoChooser> ProfilePhotoChooser::create(std::weak_ptr<ui::ViewController> screen,
                                                                 TargetSide side, Cropped onCropped) {
    // The constructor is private, so make_shared cannot reach it. Creating through here also
    // guarantees the shared owner that shared_from_this needs in open() and showCrop().
    return std::shared_ptr<ProfilePhotoChooser>(
        new ProfilePhotoChooser(std::move(screen), std::move(side), std::move(onCropped)));
}

void ProfilePhotoChooser::open() {
    auto screen = screen_.lock();
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    // The picker is expected on top of the navigation controller; if either is missing, or the
    // screen is gone, open() logs and presents nothing.
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    if (!screen || !picker) {
        foundation::logLine("Profile photo: the media picker is not available");
        return;
    }
    picker->mediaType = 1;
    picker->setDeletage(shared_from_this());
    picker->isDraftAvailable = true;
    picker->isForEdit = true;
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    screen->present(navigation, true);
}

void ProfilePhotoChooser::showCrop(const graphics::ImagePtr& picture) {
    auto screen = screen_.lock();
    auto* navigation = screen ? screen->navigationController() : nullptr;
    // The crop screen needs a navigation stack to be pushed on, so a screen outside one, or a null
    // picture, shows no crop.
    if (!picture || !navigation) return;
    auto crop = std::make_shared<CropScreenController>(picture);
    crop->delegate = std::static_pointer_cast<ui::CropScreenDelegate>(shared_from_this());
    crop->shouldCvHidden = true;
    crop->setAspectRatioPreset(kSquarePreset);
    crop->setRotateButtonsHidden(true);
    crop->setAspectRatioPickerButtonHidden(true);
    crop->setAspectRatioLockEnabled(true);
    crop->setResetAspectRatioEnabled(false);
    navigation->pushViewController(crop, false);
}

void ProfilePhotoChooser::cropFromPicker(const graphics::ImagePtr& picture, const Picker& controller) {
    // The crop screen is pushed without animation while the picker still covers the stack, so
    // dismissing the picker reveals it at once. In the reverse order the form would show in
    // between.
    showCrop(picture);
    if (auto shown = shownPicker(controller)) shown->dismiss(true);
}

void ProfilePhotoChooser::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) {
    auto asset = pickedAsset(media);
    // An answer without a library asset is ignored and the picker stays open for another choice.
    if (!asset) return;
    // The side is asked for at each pick, so it can follow the current layout; without a function
    // it is 500, which makes a 500 by 500 box.
    const double side = side_ ? side_() : 500;
    auto picture = PickedPhoto::fitted(*asset, {side, side});
    // A failed or degraded result leaves the picker open.
    if (picture) cropFromPicker(picture, controller);
}

void ProfilePhotoChooser::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image,
                                                            const Picker& controller) {
    if (image) cropFromPicker(image, controller);
}

void ProfilePhotoChooser::imageSelectionDidCancelByController(const Picker& controller) {
    if (auto shown = shownPicker(controller)) shown->dismiss(true);
}

void ProfilePhotoChooser::cropViewControllerDidCropToImage(CropScreenController& crop, const graphics::ImagePtr& image,
                                                          const foundation::Rect& rect, int angle) {
    // When the crop screen hands over no picture, the cut is made here from its source image with
    // the reported rectangle and angle.
    auto square = image ? image : ui::CropScreen::croppedImage(crop.image(), rect, angle, false);
    if (square && onCropped_) onCropped_(square);
    // The pop happens even when no square came out; the callback is then skipped and the form
    // keeps its photo.
    if (auto* navigation = crop.navigationController()) navigation->popViewController(true);
}

void ProfilePhotoChooser::cropViewControllerDidFinishCancelled(CropScreenController& crop, bool) {
    // Nothing is passed to onCropped, so the form's picture and its changed flag stay as they
    // were.
    if (auto* navigation = crop.navigationController()) navigation->popViewController(true);
}

}  // namespace velta
