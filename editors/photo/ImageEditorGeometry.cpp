// The photo editor's Rotate panel and the operations that change or
// replace the photo's pixels: the quarter turn, the flips, the shadow,
// reset, the crop screen and "Change" through the media picker.
//
// Pictures: `mainImage` is the photo as loaded or last replaced (the crop
// starts from it); `subImage` is the working copy the pipeline reads. A
// turn or a flip changes both; a crop replaces only the working copy;
// reset and change replace both and clear the edits.
//
// Size slider range, for the photo's fitted size W x H and the canvas
// frame F: when W > H and F is at least H high, or W <= H and F is
// narrower than W, maximum = F height / H and value = photo width / canvas
// width; otherwise maximum = F width / W and value = photo height / canvas
// height. Dragging it sizes the photo about the centre it had when the
// drag began, keeping its shape.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "editors/photo/ImageEditorViewController.h"
#include "editors/photo/PhotoCanvasRatio.h"
#include "editors/photo/PhotoReplacementAnswers.h"
#include "input/PickedPhoto.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/BottomAlertViewController.h"
#include "kit/CropScreenController.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/PictureOperations.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageOps.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

constexpr double kAdjustPanelHeight = 150;
// Serves as both the minimum and the default value of the size slider, as a fraction of a canvas
// side.
constexpr double kSizeSliderMinimum = 0.05;
constexpr double kResizeLimit = 1024;
const Color kGeometryPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);

// The Rotate panel's strip: title, icon.
constexpr std::pair<const char*, const char*> kAdjustRows[] = {
    {"Rotate", "Rotate"}, {"Shadow", "Shadow"}, {"H-Flip", "HFilp"}, {"V-Flip", "VFilp"}, {"Reset", "Reset"},
};

// With `on` false the result is a default `ui::Shadow`. `shadowImage` and the draft write tell the
// two states apart by opacity alone.
ui::Shadow photoShadow(bool on) {
    ui::Shadow shadow;
    if (on) {
        shadow.offset = {1, 1};
        shadow.radius = 3;
        shadow.opacity = 0.8;
    }
    return shadow;
}

// A picture at the editor's working size (upright, scale 1, its long side
// at most the screen's long side in pixels).
graphics::ImagePtr freshCopy(const graphics::ImagePtr& picture) {
    auto screen = foundation::Device::current();
    // Screen size is in points, so it is multiplied by the scale: a 390 x 844 screen at scale 3
    // allows a long side of 2532 pixels.
    double maxSide = std::max(screen.screenSize.width, screen.screenSize.height) * screen.scale;
    return ImageEditorViewController::workingCopy(picture, maxSide);
}

// Closes the screen the editor presented (presentations hang on the
// editor's navigation controller).
void dismissPresented(ui::ViewController& editor, std::function<void()> completion = {}) {
    ui::ViewController* context = editor.navigationController();
    // An editor outside a navigation controller dismisses through itself.
    if (!context) context = &editor;
    context->dismiss(true, std::move(completion));
}

}  // namespace

// ---- Building

ui::ViewPtr ImageEditorViewController::buildGeometryPanel(double height, ui::ButtonPtr& cancel, ui::ButtonPtr& done,
                                                          const std::string& label) {
    // The two buttons are handed back through the reference parameters without any action; the
    // caller wires them up and adds the panel's own content. The panel is registered in `panels_`
    // together with its height.
    double width = view()->bounds().width();
    auto panel = std::make_shared<ui::View>(Rect{0, 0, width, height});
    panel->setBackgroundColor(kGeometryPanelColor);
    panel->setAccessibilityLabel(label);
    cancel = makeTitleButton("Cancel", {8, 0, 80, 40});
    // Leaves an 8-point margin at the right edge: at a width of 390 the button spans 302 to 382.
    done = makeTitleButton("Done", {width - 88, 0, 80, 40});
    panel->addSubview(cancel);
    panel->addSubview(done);
    view()->addSubview(panel);
    panels_.add(panel, height);
    return panel;
}

void ImageEditorViewController::viewAdjustSetup() {
    double width = view()->bounds().width();
    viewAdjust = buildGeometryPanel(kAdjustPanelHeight, btnCanelAdjust, btnDoneAdjust, "Rotate Panel");
    // The slider fills the gap between the two title buttons. At a width of 390 it spans 90 to
    // 300, while "Cancel" ends at 88 and "Done" starts at 302.
    viewAdjustSlider = std::make_shared<ui::View>(Rect{90, 0, width - 180, 40});
    sliderAdjust = std::make_shared<ui::ValueTrackingSlider>(Rect{0, 0, width - 180, 40});
    sliderAdjust->setAccessibilityLabel("Photo Size");
    sliderAdjust->setContinuous(true);
    viewAdjustSlider->addSubview(sliderAdjust);
    viewAdjust->addSubview(viewAdjustSlider);
    collectionVwAdjust = makeStrip({0, 50, width, 95}, {58, 95});
    collectionVwAdjust->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewAdjust->addSubview(collectionVwAdjust);
    // Edits on this panel take effect as they are made, so both buttons go to `doneAdjustClick`,
    // which only closes the panel.
    for (const auto& button : {btnDoneAdjust, btnCanelAdjust}) {
        button->setTitleFont(graphics::Font("CircularStd-Book", 17));
        onTap(button, &ImageEditorViewController::doneAdjustClick);
    }

    // Emptied first, so running the setup again does not double the rows.
    arrayAdjust.clear();
    for (const auto& [title, icon] : kAdjustRows) {
        auto item = std::make_shared<EditFeatures>();
        item->strEditFeatureTitle = title;
        item->strEditFeatureImage = icon;
        arrayAdjust.push_back(item);
    }
    sliderAdjust->setMinimumValue(kSizeSliderMinimum);
    sliderAdjust->setDefaultValue(kSizeSliderMinimum);
    sliderAdjust->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    // The editor owns the slider, and the slider owns this callback. A strong reference here would
    // keep the editor alive forever.
    std::weak_ptr<ImageEditorViewController> weak = self();
    // The value argument is ignored; `sliderAdjustValueChanged` reads the slider itself and needs
    // only the touch phase.
    sliderAdjust->onValueChange = [weak](double, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderAdjustValueChanged(phase);
    };
    auto me = self();
    collectionVwAdjust->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    collectionVwAdjust->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    collectionVwAdjust->reloadData();
    // Sets the slider's maximum and value, which the setup above leaves open. With no photo or
    // canvas size yet it does nothing, and `showAdjustOption` calls it again each time the panel
    // opens.
    adjustSliderAccordingToImage();
}

// ---- Rotate panel

void ImageEditorViewController::showAdjustOption() {
    // In the own-shape row the photo always fills the canvas, so there is no size to choose.
    viewAdjustSlider->setHidden(selectedRatio == PhotoCanvasRatio::kOwnShapeRow);
    adjustSliderAccordingToImage();
    showOptionViewWithAnimation(viewAdjust, viewBottom);
}

void ImageEditorViewController::adjustSliderAccordingToImage() {
    // The slider exists only after `viewAdjustSetup`, so calls made before that are ignored.
    if (!sliderAdjust || !mainImageView) return;
    Size photo = mainImageSize;
    Rect frame = viewMain->frame();
    Rect canvas = viewMain->bounds();
    Rect bounds = mainImageView->bounds();
    // These sizes are divisors below, so an empty photo or canvas leaves the slider as it was.
    if (photo.width <= 0 || photo.height <= 0 || canvas.width() <= 0 || canvas.height() <= 0) return;
    // The maximum is the value at which the photo covers the canvas. A 300 x 200 photo in a 300 x
    // 400 frame gets 400 / 200 = 2, which `sliderAdjustValueChanged` turns into 600 x 400. A 200 x
    // 300 photo in a 300 x 300 frame fails both tests and gets 300 / 200 = 1.5, which becomes 300
    // x 450.
    bool byHeight = (photo.width > photo.height && frame.height() >= photo.height) ||
                    (photo.width <= photo.height && frame.width() < photo.width);
    if (byHeight) {
        sliderAdjust->setMaximumValue(frame.height() / photo.height);
        // The maximum comes from the fitted size, but the value comes from the current bounds, so
        // a photo already resized keeps its slider position.
        sliderAdjust->setValue(bounds.width() / canvas.width());
    } else {
        sliderAdjust->setMaximumValue(frame.width() / photo.width);
        sliderAdjust->setValue(bounds.height() / canvas.height());
    }
}

void ImageEditorViewController::sliderAdjustValueChanged(ui::TouchPhase phase) {
    if (selectedRatio == PhotoCanvasRatio::kOwnShapeRow) {
        sliderAdjust->setValue(1);  // the photo fills the canvas at its own shape
        return;
    }
    Rect bounds = mainImageView->bounds();
    // The centre and the height-to-width ratio are taken once, when the drag begins. Working from
    // these fixed values keeps rounding in the intermediate sizes from building up in the shape.
    if (phase == ui::TouchPhase::Began) {
        centerVideoPlayerLayer = mainImageView->center();
        videoPlayerRatio = bounds.width() > 0 ? bounds.height() / bounds.width() : 1;
        return;
    }
    // Only moves change the size. A ratio of zero, from a photo with no height, would give an
    // empty view or a division by zero.
    if (phase != ui::TouchPhase::Moved || videoPlayerRatio <= 0) return;
    double v = sliderAdjust->value(), r = videoPlayerRatio;
    Rect canvas = viewMain->bounds();
    // The slider value scales the canvas side that matches the photo's longer side. On a 300 x 400
    // canvas at 0.5, a ratio of 1.25 gives height 200 and width 160, while a ratio of 0.5 gives
    // width 150 and height 75.
    Size size = r > 1 ? Size{canvas.height() * v / r, canvas.height() * v} : Size{canvas.width() * v, r * canvas.width() * v};
    mainImageView->setBounds({0, 0, size.width, size.height});
    mainImageView->setCenter(centerVideoPlayerLayer);
}

void ImageEditorViewController::doneAdjustClick() { closePanel(viewAdjust); }

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::adjustCell(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    // The static cast relies on `viewAdjustSetup` having registered `EditItemsCollectionViewCell`
    // under this identifier.
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    size_t row = size_t(path.item);
    // A negative item becomes a very large `size_t`, so this one test rejects both ends of the
    // range. The cell is then returned without being filled in.
    if (row >= arrayAdjust.size() || !arrayAdjust[row]) return cell;
    std::string title = arrayAdjust[row]->strEditFeatureTitle.value_or("");
    cell->lblTitle->setText(title);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    cell->lblTitle->setTextColor(Color::whiteColor());
    auto icon = AppPictures::named(arrayAdjust[row]->strEditFeatureImage.value_or(""), foundation::Device::current().scale);
    // Template rendering lets the white tint below colour the icon. A missing icon sets nullptr,
    // which also clears the picture a reused cell may still carry.
    cell->imageVw->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell->imageVw->setTintColor(Color::whiteColor());
    cell->viewImageSuper->setBackgroundColor(Color::clear());
    cell->viewImageSuper->setBorderWidth(2);
    cell->viewImageSuper->setBorderColor(Color::white(0.2));
    // Half the cell's width makes a circle when the icon's container is a square as wide as the
    // cell: 58 gives a radius of 29.
    cell->viewImageSuper->setCornerRadius(cell->bounds().width() / 2);
    cell->lblSubTile->setHidden(true);
    cell->dotNew->setHidden(true);
    cell->setAccessibilityLabel(title);
    return cell;
}

// ---- Turn, flips, shadow, reset

void ImageEditorViewController::rotateImage() {
    if (!mainImage || !subImage) return;
    // Position and size are read before `universalImageEdit` and applied again after it, so the
    // turn happens in place.
    Point center = mainImageView->center();
    Rect bounds = mainImageView->bounds();
    // Both results are held in locals and assigned only when both exist. If one turn fails,
    // neither picture changes, so a later crop from `mainImage` still has the same orientation as
    // `subImage`.
    auto turnedMain = PictureOperations::imageRotatedByDegrees(*mainImage, 90);
    auto turnedSub = PictureOperations::imageRotatedByDegrees(*subImage, 90);
    if (!turnedMain || !turnedSub) return;
    mainImage = turnedMain;
    subImage = turnedSub;
    universalImageEdit();
    // The fitted size follows the turned picture, because the slider range is computed from it.
    mainImageSize = PhotoCanvasRatio::fitted(subImage->size(), viewMain->bounds().size);
    // Swapping the sides keeps the size the user had chosen: a photo shown at 240 x 160 becomes
    // 160 x 240 and is not fitted to the canvas again.
    mainImageView->setBounds({0, 0, bounds.height(), bounds.width()});
    mainImageView->setCenter(center);
    // The canvas takes the photo's shape in this row, so a turned photo needs a new layout.
    if (selectedRatio == PhotoCanvasRatio::kOwnShapeRow) updateVideoDisplayAccordingToRatioWithAnimation(true);
}

void ImageEditorViewController::horizonalFlipImage() {
    if (!mainImage || !subImage) return;
    auto flippedMain = PictureOperations::horizontallyFlippedImage(*mainImage);
    auto flippedSub = PictureOperations::horizontallyFlippedImage(*subImage);
    // As with the turn, both pictures change or neither does. A flip keeps the pixel size, so the
    // view's bounds and `mainImageSize` need no update.
    if (!flippedMain || !flippedSub) return;
    mainImage = flippedMain;
    subImage = flippedSub;
    universalImageEdit();
}

void ImageEditorViewController::verticalFlipImage() {
    if (!mainImage || !subImage) return;
    auto flippedMain = PictureOperations::verticallyFlippedImage(*mainImage);
    auto flippedSub = PictureOperations::verticallyFlippedImage(*subImage);
    // The same all-or-nothing rule as in the horizontal flip; only `universalImageEdit` is needed
    // to bring the new pixels to the screen.
    if (!flippedMain || !flippedSub) return;
    mainImage = flippedMain;
    subImage = flippedSub;
    universalImageEdit();
}

void ImageEditorViewController::shadowImage() {
    // The view's own opacity is the only record of the state, so the shadow is toggled from what
    // is shown at that moment.
    bool on = mainImageView->shadow().opacity == 0;
    // A shadow is drawn outside the view's bounds, so clipping has to be off while it is on.
    mainImageView->setClipsToBounds(!on);
    mainImageView->setShadow(photoShadow(on));
}

void ImageEditorViewController::resetImage() {
    // The alert may outlive the editor, so its action holds the editor weakly and does nothing
    // once the editor is gone.
    std::weak_ptr<ImageEditorViewController> weak = self();
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    yes->myBlock = [weak](const std::string&) {
        auto me = weak.lock();
        if (!me || !me->image) return;
        // `image` is only read here and stays as it is, so a reset can be repeated after further
        // turns, flips or crops.
        me->mainImage = freshCopy(me->image);
        me->subImage = me->mainImage ? me->mainImage->copy() : nullptr;
        me->showPhotoAfterReplacement();
        // Runs after the photo has been refitted, since the slider range depends on the new
        // `mainImageSize` and bounds.
        me->adjustSliderAccordingToImage();
        me->clearEdits();
    };
    auto no = std::make_shared<BottomAction>();
    no->strTitle = "No";
    no->myBlock = [](const std::string&) {};
    BottomAlertViewController::showAlertWithButtons({yes, no}, "Are you sure you want to reset photo to original?",
                                                    std::nullopt, self());
}

// The photo view after its picture was replaced: fitted to the canvas,
// centred, unturned, without shadow, showing `mainImage`.
void ImageEditorViewController::showPhotoAfterReplacement() {
    if (!mainImage) return;
    Rect canvas = viewMain->bounds();
    mainImageSize = PhotoCanvasRatio::fitted(mainImage->size(), canvas.size);
    // The transform is cleared first, so the bounds and centre set next are exactly what appears
    // on the canvas.
    mainImageView->setTransform(foundation::AffineTransform::identity());
    mainImageView->setBounds({0, 0, mainImageSize.width, mainImageSize.height});
    mainImageView->setCenter({canvas.width() / 2, canvas.height() / 2});
    // The picture goes straight to the view without passing through the pipeline. Callers
    // therefore also run `clearEdits`, so the stored edits match the unedited picture on screen.
    mainImageView->setImage(mainImage);
    mainImageView->setClipsToBounds(true);
    mainImageView->setShadow(photoShadow(false));
}

// Every adjustment back to its default; no lookup and no overlay.
void ImageEditorViewController::clearEdits() {
    // This resets state only and redraws nothing; both callers have already put the unedited
    // picture on screen.
    adjustments = PhotoAdjustments{};
    lutImageForFilter = nullptr;
    lutImageForOverlay = nullptr;
}

// ---- Crop

void ImageEditorViewController::cropImage() {
    if (!mainImage) return;
    // Created on first use and then shared by the crop screen and the media picker.
    if (!replacementAnswers_) replacementAnswers_ = std::make_shared<PhotoReplacementAnswers>(self());
    auto crop = std::make_shared<CropScreenController>(mainImage);
    crop->delegate = std::static_pointer_cast<ui::CropScreenDelegate>(replacementAnswers_);
    crop->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    present(crop, true);
}

void ImageEditorViewController::cropViewControllerDidCropToImage(const Rect& rect, int angle) {
    // The crop is cut from `mainImage`, so a second crop can bring back areas the first one
    // removed. Here `rect` and `angle` refer to that picture, not to the working copy.
    auto cropped = mainImage ? ui::CropScreen::croppedImage(mainImage, rect, angle, false) : nullptr;
    if (cropped && cropped->pixelWidth() > 0 && cropped->pixelHeight() > 0) {
        // Read before the pipeline runs, so the cropped photo is put back around the same centre.
        Point center = mainImageView->center();
        subImage = cropped;
        universalImageEdit();
        // The crop is fitted into the photo view's current bounds rather than the canvas, so it
        // starts from the area the photo occupied before the layout below.
        mainImageSize = PhotoCanvasRatio::fitted(subImage->size(), mainImageView->bounds().size);
        mainImageView->setBounds({0, 0, mainImageSize.width, mainImageSize.height});
        mainImageView->setCenter(center);
        updateVideoDisplayAccordingToRatioWithAnimation(true);
    } else {
        foundation::logLine("photo editor: the crop gave no picture; the photo stays as it was");
    }
    // Reached on success and on failure alike, so the crop screen closes either way.
    dismissPresented(*this);
}

void ImageEditorViewController::cropViewControllerDidFinishCancelled() { dismissPresented(*this); }

// ---- Change

void ImageEditorViewController::presentPhotoPicker(const std::function<void(TavorinMediaPickerController&)>& configure) {
    // The picker is the top screen inside its own navigation controller. A wrong type at either
    // level ends as a null `picker`, and nothing is presented.
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    if (!picker) {
        foundation::logLine("photo editor: the media picker is not available");
        return;
    }
    picker->mediaType = 1;
    // Runs before the picker is presented, so its delegate and flags are in place by the time it
    // appears.
    configure(*picker);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    present(navigation, true);
}

void ImageEditorViewController::changeImage() {
    // Capturing `this` directly is enough here: `presentPhotoPicker` calls the function before it
    // returns and does not store it.
    presentPhotoPicker([this](TavorinMediaPickerController& picker) {
        if (!replacementAnswers_) replacementAnswers_ = std::make_shared<PhotoReplacementAnswers>(self());
        picker.accessibilityValue = "changeImage";
        picker.setDeletage(replacementAnswers_);
        picker.isForEdit = isForEditImage;
    });
}

void ImageEditorViewController::imageSelectionDidFinishWithImage(const photos::AssetPtr& asset, int64_t mediaType) {
    // 1 is the media type `presentPhotoPicker` asked for; an answer of another type is ignored and
    // the picker stays open.
    if (!asset || mediaType != 1) return;
    // An error or a degraded picture changes nothing; the picker stays.
    if (auto picture = PickedPhoto::screenSized(*asset)) imageSelectionDidFinishWithUIImage(picture);
}

void ImageEditorViewController::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& picture) {
    auto copy = freshCopy(picture);
    // Checked before any member is touched, so a failed copy leaves the old photo and its edits
    // intact, with the picker still open.
    if (!copy) return;
    // From here on the new picture is what `resetImage` returns to.
    image = picture;
    // The blurred background view is removed and its pointer cleared, so a later save no longer
    // counts the picture as having a blurred background.
    if (mainBlurImageView) mainBlurImageView->removeFromSuperview();
    mainBlurImageView = nullptr;
    mainImage = copy;
    // A separate copy, so the working picture and the crop source do not share one image object.
    subImage = copy->copy();
    showPhotoAfterReplacement();
    updateVideoDisplayAccordingToRatioWithAnimation(true);
    clearEdits();
    // Only closes the picker; by now the replacement is complete, so nothing is cancelled.
    imageSelectionDidCancel();
}

void ImageEditorViewController::imageSelectionDidCancel() {
    // The progress display is dismissed in the completion, once the picker has been closed.
    dismissPresented(*this, [] { ui::ProgressHUD::dismiss(); });
}

// ---- Pictures handed to other screens

graphics::ImagePtr ImageEditorViewController::resizeImageIfNeeded(const graphics::ImagePtr& picture) {
    if (!picture) return nullptr;
    Size size = picture->size();
    // A picture within the limit on both sides is returned as the same object, not a copy.
    if (size.width <= kResizeLimit && size.height <= kResizeLimit) return picture;
    // The longer side becomes 1024 and the other follows in proportion: 2048 x 1536 becomes 1024 x
    // 768, and 1500 x 3000 becomes 512 x 1024. As the target already has the picture's shape, the
    // stretch mode below does not distort it.
    Size target = size.width >= size.height ? Size{kResizeLimit, size.height * kResizeLimit / size.width}
                                            : Size{size.width * kResizeLimit / size.height, kResizeLimit};
    auto resized = graphics::ImageOps::resize(*picture, target, graphics::ResizeMode::Stretch, graphics::ResizeQuality::High);
    // If resizing fails, the caller gets the full-size picture, so a result can still exceed the
    // limit.
    return resized ? resized : picture;
}

}  // namespace velta
