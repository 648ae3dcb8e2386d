/*
 * Connects the toolbar's buttons to the crop box and reports the outcome to the delegate. Box,
 * angle and lock live in the crop view's CropBox and are read from there, while the screen itself
 * stores the preset, the custom ratio and the display flags. Actions that alter the box directly
 * follow up with boxDidChange(), so that the view updates its minimum size and redraws.
 */
#include "platform/ui/CropScreen.h"

#include <vector>

#include "platform/graphics/ImageCrop.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;
using foundation::Size;

// The crop view and toolbar are made here, not in loadView(), so the box, lock and button setters
// work before the view is loaded.
CropScreen::CropScreen(graphics::ImagePtr image)
    : image_(std::move(image)),
      cropView_(std::make_shared<CropView>(image_)),
      toolbar_(std::make_shared<CropToolbar>()) {}

graphics::ImagePtr CropScreen::croppedImage(const graphics::ImagePtr& image, const Rect& pixels, int angle,
                                            bool circularClip) {
    return graphics::ImageCrop::crop(image, pixels, angle, circularClip);
}

// ---- Life cycle

void CropScreen::loadView() {
    auto root = std::make_shared<View>(Rect{{0, 0}, Window::defaultScreenSize()});
    root->setBackgroundColor(graphics::Color::black());
    setView(root);
}

void CropScreen::viewDidLoad() {
    const ViewPtr& root = view();
    cropView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    toolbar_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    // Frames are set once here; later size changes are left to the autoresizing masks, which
    // stretch the crop view and keep the bar's height at the bottom.
    layoutScreen();
    root->addSubview(cropView_);
    wireToolbar();
    willAddToolbar(*toolbar_);
    root->addSubview(toolbar_);
}

void CropScreen::viewWillAppear(bool) {
    // A preset set before showing the screen shapes the box once it shows.
    if (!appeared_ && preset_ != CropAspectPresets::original) setAspectRatioPreset(preset_, false);
    // Later appearances skip the preset, so a box the user has changed survives the screen being
    // covered and shown again.
    appeared_ = true;
}

// Layout can change the display scale, and the minimum box size in pixels depends on that scale.
void CropScreen::viewDidLayoutSubviews() { cropView_->boxDidChange(); }

void CropScreen::layoutScreen() {
    Rect b = view()->bounds();
    double barTop = b.height() - CropToolbar::height;
    cropView_->setFrame({0, 0, b.width(), barTop});
    toolbar_->setFrame({0, barTop, b.width(), CropToolbar::height});
}

void CropScreen::wireToolbar() {
    // The screen owns the toolbar and so its buttons; a strong pointer in their handlers would
    // form a cycle and keep the screen alive. shared_from_this() needs an existing shared owner,
    // so this cannot run from the constructor.
    std::weak_ptr<CropScreen> weak = std::static_pointer_cast<CropScreen>(shared_from_this());
    auto wire = [weak](const ButtonPtr& button, void (CropScreen::*action)()) {
        button->addTarget(TouchUpInside, [weak, action](Control&, ControlEvent) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
    };
    wire(toolbar_->doneButton(), &CropScreen::done);
    wire(toolbar_->cancelButton(), &CropScreen::cancel);
    wire(toolbar_->resetButton(), &CropScreen::reset);
    wire(toolbar_->rotateCounterclockwiseButton(), &CropScreen::rotateCounterclockwise);
    wire(toolbar_->rotateClockwiseButton(), &CropScreen::rotateClockwise);
    wire(toolbar_->aspectRatioButton(), &CropScreen::showAspectRatioPicker);
    setRotateButtonsHidden(rotateHidden_);
    setAspectRatioPickerButtonHidden(ratioHidden_);
}

// ---- Box and presets

void CropScreen::setAspectRatioPreset(int index, bool) {
    // The folded index is stored, so aspectRatioPreset() never returns one out of range. The
    // custom ratio is read at this moment: changing it later does not reshape the box until the
    // preset is set again. The animation flag is ignored here.
    preset_ = CropAspectPresets::normalized(index);
    cropView_->box().setAspectRatio(CropAspectPresets::ratio(preset_, customRatio_));
    cropView_->boxDidChange();
}

void CropScreen::setRotateButtonsHidden(bool hidden) {
    rotateHidden_ = hidden;
    toolbar_->rotateClockwiseButton()->setHidden(hidden);
    toolbar_->rotateCounterclockwiseButton()->setHidden(hidden);
    // The bar gives space only to visible icons, so it has to spread them again.
    toolbar_->setNeedsLayout();
}

void CropScreen::setAspectRatioPickerButtonHidden(bool hidden) {
    ratioHidden_ = hidden;
    toolbar_->aspectRatioButton()->setHidden(hidden);
    toolbar_->setNeedsLayout();
}

// ---- Actions

void CropScreen::done() {
    auto keep = shared_from_this();  // a delegate may let go of the screen
    // Rectangle and angle are read once, before the first callback, so both callbacks get the same
    // values even if the delegate changes the box in between. The picture is cut only after the
    // delegate asks for it.
    Rect pixels = cropRect();
    int turned = angle();
    auto d = delegate.lock();
    if (!d) return;
    d->cropScreenDidCropToRect(*this, pixels, turned);
    if (d->wantsCroppedImage()) d->cropScreenDidCropToImage(*this, croppedImage(image_, pixels, turned), pixels, turned);
}

void CropScreen::cancel() {
    auto keep = shared_from_this();
    if (auto d = delegate.lock()) d->cropScreenDidFinishCancelled(*this, true);
}

void CropScreen::reset() {
    // The shape is kept only when ratio resetting is off and the lock is on. preset_ is not
    // touched, so it still names the last preset applied.
    cropView_->box().reset(!resetRatio_ && aspectRatioLockEnabled());
    cropView_->boxDidChange();
}

void CropScreen::showAspectRatioPicker() {
    auto sheet = AlertController::make("", "", AlertControllerStyle::ActionSheet);
    std::weak_ptr<CropScreen> weak = std::static_pointer_cast<CropScreen>(shared_from_this());
    // The usual few, and the custom ratio when there is one.
    std::vector<int> offered{CropAspectPresets::original, CropAspectPresets::square, 10, 15, 3, 7, 13, 6};
    if (customRatio_.width > 0 && customRatio_.height > 0) offered.push_back(CropAspectPresets::custom);
    // The numbers are preset indices: 10 is 3:2, 15 is 5:3, 3 is 4:3, 7 is 5:4, 13 is 7:5 and 6 is
    // 16:9.
    for (int i : offered) {
        sheet->addAction(AlertAction::make(CropAspectPresets::name(i), AlertActionStyle::Default,
                                           [weak, i](AlertAction&) {
                                               // The sheet may outlive the screen, so the choice is
                                               // dropped if the screen is gone. The call is
                                               // virtual, so a subclass that overrides the preset
                                               // setter also sees choices made here.
                                               if (auto self = weak.lock()) {
                                                   self->setAspectRatioPreset(i, true);
                                                   self->setAspectRatioLockEnabled(true);
                                               }
                                           }));
    }
    sheet->addAction(AlertAction::make("Cancel", AlertActionStyle::Cancel));
    present(sheet, true);
}

}  // namespace ui
