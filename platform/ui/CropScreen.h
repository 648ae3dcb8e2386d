#pragma once
// A screen for cropping a picture: the picture with a crop box a finger
// resizes by its corners and edges or moves by its inside (CropView), and a
// bottom bar with Cancel, rotate anticlockwise, reset, rotate clockwise,
// aspect ratio and Done (CropToolbar).
//
// - Presets (CropAspectPresets) are applied by index; the screen starts at
//   1, the picture's own proportions, with the lock off. Before the screen
//   first appears it applies its current preset again (unless it is 1), so
//   a preset set before showing it shapes the box.
// - With the ratio lock on, resizing keeps the box's shape.
// - Reset turns the picture upright and fits the box to the whole picture;
//   with resetAspectRatioEnabled off and the lock on it keeps the box's
//   shape instead.
// - The aspect-ratio button offers the usual presets (original, square,
//   3:2, 5:3, 4:3, 5:4, 7:5, 16:9, and the custom ratio when set) in an
//   action sheet; the chosen one is applied and locked.
// - Done sends the box in whole pixels and the angle to the delegate (held
//   weakly) and then, if it wants it, the cut picture; Cancel sends the
//   cancel. The screen never dismisses or pops itself.
// - Subclasses may add views under the bar in willAddToolbar(), which runs
//   while the view loads, after the crop view and the bar are made and
//   placed and before the bar is added.

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/ui/CropAspectPresets.h"
#include "platform/ui/CropScreenDelegate.h"
#include "platform/ui/CropToolbar.h"
#include "platform/ui/CropView.h"
#include "platform/ui/ViewController.h"

namespace ui {

class CropScreen : public ViewController {
public:
    explicit CropScreen(graphics::ImagePtr image);
    const char* className() const override { return "CropScreen"; }

    const graphics::ImagePtr& image() const { return image_; }
    std::weak_ptr<CropScreenDelegate> delegate;

    // ---- Box and presets
    int aspectRatioPreset() const { return preset_; }
    void setAspectRatioPreset(int index) { setAspectRatioPreset(index, false); }
    // Stores the preset (any index outside 0 ... 20 counts as 1) and shapes
    // the box to it.
    virtual void setAspectRatioPreset(int index, bool animated);
    foundation::Size customAspectRatio() const { return customRatio_; }
    void setCustomAspectRatio(foundation::Size ratio) { customRatio_ = ratio; }
    bool aspectRatioLockEnabled() const { return cropView_->box().isLocked(); }
    void setAspectRatioLockEnabled(bool locked) { cropView_->box().setLocked(locked); }
    bool resetAspectRatioEnabled() const { return resetRatio_; }
    void setResetAspectRatioEnabled(bool on) { resetRatio_ = on; }
    // The box in whole pixels of the turned picture, and the angle.
    foundation::Rect cropRect() const { return cropView_->box().pixelRect(); }
    int angle() const { return cropView_->box().angle(); }

    // ---- Bar
    bool rotateButtonsHidden() const { return rotateHidden_; }
    void setRotateButtonsHidden(bool hidden);
    bool aspectRatioPickerButtonHidden() const { return ratioHidden_; }
    void setAspectRatioPickerButtonHidden(bool hidden);
    const CropToolbarPtr& toolbar() const { return toolbar_; }
    foundation::Rect toolbarFrame() const { return toolbar_->frame(); }
    const CropViewPtr& cropView() const { return cropView_; }

    // ---- Actions (the bar's buttons)
    void done();
    void cancel();
    void reset();
    void rotateClockwise() { cropView_->rotate(true); }
    void rotateCounterclockwise() { cropView_->rotate(false); }
    void showAspectRatioPicker();

    // The picture cut to a rectangle (pixels of the turned picture) and angle,
    // optionally inside a circle; see graphics::ImageCrop.
    static graphics::ImagePtr croppedImage(const graphics::ImagePtr& image, const foundation::Rect& pixels,
                                           int angle, bool circularClip = false);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    virtual void willAddToolbar(CropToolbar&) {}

private:
    void layoutScreen();
    void wireToolbar();

    graphics::ImagePtr image_;
    CropViewPtr cropView_;
    CropToolbarPtr toolbar_;
    int preset_ = CropAspectPresets::original;
    foundation::Size customRatio_;
    bool resetRatio_ = true;
    bool rotateHidden_ = false;
    bool ratioHidden_ = false;
    bool appeared_ = false;
};

}  // namespace ui
