#pragma once
// Choosing a square profile photo for the sign-up and profile screens: the
// media picker (photos only, drafts tab shown but drafts ignored), then the
// crop screen locked to a square (no ratio strip, no ratio picker, no
// rotation, no ratio reset) pushed on the screen's navigation stack. A
// finished crop hands the cut picture to `onCropped`; cancelling the crop
// keeps the photo the screen had.
//
// The screen keeps the chooser (the crop screen holds its delegate weakly);
// the chooser holds the screen weakly.
//
//   chooser_ = ProfilePhotoChooser::create(self(), [] { return 500.0; },
//       [weak](const graphics::ImagePtr& square) { ... });
//   chooser_->open();

#include <functional>
#include <memory>

#include "input/TavorinMediaPickerDelegate.h"
#include "kit/CropScreenControllerDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ProfilePhotoChooser : public TavorinMediaPickerDelegate,
                            public CropScreenControllerDelegate,
                            public std::enable_shared_from_this<ProfilePhotoChooser> {
public:
    using TargetSide = std::function<double()>;  // the side of the square a library photo is read at
    using Cropped = std::function<void(const graphics::ImagePtr&)>;

    static std::shared_ptr<ProfilePhotoChooser> create(std::weak_ptr<ui::ViewController> screen, TargetSide side,
                                                       Cropped onCropped);

    // Presents the media picker over the screen.
    void open();
    // Pushes the square crop screen for `picture` (without animation).
    void showCrop(const graphics::ImagePtr& picture);

    // ---- Picker answers
    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) override;
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;

    // ---- Crop answers
    void cropViewControllerDidCropToImage(CropScreenController& crop, const graphics::ImagePtr& image,
                                          const foundation::Rect& rect, int angle) override;
    void cropViewControllerDidFinishCancelled(CropScreenController& crop, bool cancelled) override;

private:
    ProfilePhotoChooser(std::weak_ptr<ui::ViewController> screen, TargetSide side, Cropped onCropped)
        : screen_(std::move(screen)), side_(std::move(side)), onCropped_(std::move(onCropped)) {}
    void cropFromPicker(const graphics::ImagePtr& picture, const Picker& controller);

    std::weak_ptr<ui::ViewController> screen_;
    TargetSide side_;
    Cropped onCropped_;
};

}  // namespace velta
