// The free collage's photos under the finger (drag with the centre guides,
// pinch, rotation, taps and the selection), the photo panel and its
// actions, and the answers of the screens those actions open.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/NotBuiltYet.h"
#include "editors/collage/FreeCollageAnswers.h"
#include "editors/collage/FreeCollageRules.h"
#include "editors/collage/FreeCollageViewController.h"
#include "input/PickedPhoto.h"
#include "input/TavorinMediaPickerController.h"
#include "input/VisionView.h"
#include "kit/CropScreenController.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/GridView.h"
#include "kit/PictureOperations.h"
#include "kit/StickerCreatorCallback.h"
#include "kit/StickerView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RotationGestureRecognizer.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "tools/effects/ImageEraserViewController.h"
#include "tools/effects/StickerCreatorOpening.h"
#include "tools/effects/StickerCreatorViewController.h"

namespace velta {

namespace {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

// Gives the gesture's view as an image view. The cast yields null when the gesture has no view or
// sits on another kind of view, and the handlers that call this return early on null.
ui::ImageViewPtr photoOf(ui::GestureRecognizer& gesture) {
    return std::dynamic_pointer_cast<ui::ImageView>(gesture.view());
}

}  // namespace

// ---- Gestures

void FreeCollageViewController::handlePan(ui::GestureRecognizer& gesture) {
    auto photo = photoOf(gesture);
    if (!photo) return;
    // The cast is unchecked, so this handler may only be attached to a pan recognizer. The pinch
    // and rotation handlers have the same precondition.
    auto& pan = static_cast<ui::PanGestureRecognizer&>(gesture);
    auto state = gesture.state();
    if (state == ui::GestureState::Began) {
        // The start only shows the grid. The translation gathered so far is not lost, because it
        // is read at the first Changed call.
        gridView->setHidden(false);
        return;
    }
    // Anything but Began and Changed lands here, so a cancelled or failed drag clears the guides
    // and the grid just like a finished one.
    if (state != ui::GestureState::Changed) {
        for (const ui::ViewPtr& v : {viewAlignHorizontal, viewAlignVerticle, ui::ViewPtr(gridView)}) v->setHidden(true);
        return;
    }
    Point move = pan.translationIn(viewMain.get());
    // The translation is measured in viewMain, the same space as the centre, so a rotated photo
    // still follows the finger.
    Point center{photo->center().x + move.x, photo->center().y + move.y};
    Rect bounds = viewMain->bounds();
    // A guide shows, and the centre snaps, within half a point of the middle;
    // each time a guide comes up a haptic plays.
    auto snap = [](double& value, double middle, const ui::ViewPtr& line) {
        bool near = std::fabs(value - middle) <= kSnapDistance;
        if (near) {
            value = middle;
            // The haptic depends on the line still being hidden, so this test must come before
            // setHidden below. While the photo rests on the middle the line is already visible and
            // nothing more plays.
            if (line->isHidden()) AppDelegate::shared()->haptikFeedback();
        }
        line->setHidden(!near);
    };
    // The two axes snap independently. In a main view 400 high, a centre at y 199.7 becomes 200
    // and shows its line, while x stays free until it nears its own middle.
    snap(center.y, bounds.height() / 2, viewAlignVerticle);
    snap(center.x, bounds.width() / 2, viewAlignHorizontal);
    photo->setCenter(center);
    // Zeroing the translation makes the next call report only the new movement. Without it, the
    // whole distance since the start would be added to an already moved centre.
    pan.setTranslation({0, 0}, viewMain.get());
}

// The bounds follow the scale since the pinch began, about the same
// centre; the rotation stays in the transform.
void FreeCollageViewController::handlePinch(ui::GestureRecognizer& gesture) {
    auto photo = photoOf(gesture);
    if (!photo) return;
    auto& pinch = static_cast<ui::PinchGestureRecognizer&>(gesture);
    switch (gesture.state()) {
        case ui::GestureState::Began:
            // The size and centre at the start are the base for each later step. replacePicture
            // writes the same two fields, so they hold pinch values only while a pinch is running.
            tempImageBound = photo->bounds();
            tempImageCenter = photo->center();
            gridView->setHidden(false);
            break;
        case ui::GestureState::Changed: {
            auto kept = photo->transform();
            // Bounds and centre are set under an identity transform, and the kept one goes back
            // last, so the photo's rotation survives the resize.
            photo->setTransform(AffineTransform::identity());
            // The scale counts from the start of the pinch, so it multiplies the saved size, not
            // the current one. From 100 by 80, a scale of 1.5 gives 150 by 120, and a later 1.2
            // gives 120 by 96.
            photo->setBounds({0, 0, tempImageBound.width() * pinch.scale(), tempImageBound.height() * pinch.scale()});
            photo->setCenter(tempImageCenter);
            photo->setTransform(kept);
            break;
        }
        default:
            gridView->setHidden(true);
    }
}

// Adds the turn to whatever transform the photo already has, whatever the gesture's state.
void FreeCollageViewController::handleRotate(ui::GestureRecognizer& gesture) {
    auto photo = photoOf(gesture);
    if (!photo) return;
    auto& rotation = static_cast<ui::RotationGestureRecognizer&>(gesture);
    photo->setTransform(photo->transform().rotated(rotation.rotation()));
    // Resetting leaves only the next increment to apply. Readings that would run 0.1 and then 0.25
    // radians arrive as 0.1 and 0.15, for 0.25 in total.
    rotation.setRotation(0);
}

// A little pop, then the photo comes to the front; the selection stays.
void FreeCollageViewController::singleTap(ui::GestureRecognizer& gesture) {
    auto photo = photoOf(gesture);
    if (!photo) return;
    // Both halves of the pop start from this saved transform, so the photo returns exactly to its
    // rotation instead of gathering rounding from scaling up and down.
    auto kept = photo->transform();
    std::weak_ptr<FreeCollageViewController> weak = self();
    ui::animate(0.1, [photo, kept] { photo->setTransform(kept.scaled(1.1, 1.1)); }, [photo, kept, weak](bool) {
        ui::animate(0.1, [photo, kept] { photo->setTransform(kept); }, [photo, weak](bool) {
            auto me = weak.lock();
            // The photo may have been deleted during the animation, or may be a grid cell's
            // picture. Only a direct child of viewMain can be reordered there.
            if (!me || photo->superview() != me->viewMain.get()) return;
            me->viewMain->bringSubviewToFront(photo.get());
            me->manageFrontViewsOfMainView();
        });
    });
}

void FreeCollageViewController::doubleTap(ui::GestureRecognizer& gesture) {
    if (auto photo = photoOf(gesture)) selectPhoto(photo);
}

// In the grid mode the photo is a cell's picture: its cell takes a black
// border while it is selected.
void FreeCollageViewController::selectPhoto(const ui::ImageViewPtr& photo) {
    // markSelectedCell takes only a width, so which cell it touches depends on the controller's
    // state. The border is therefore cleared before selectedImageView changes and drawn after it.
    markSelectedCell(0);
    selectedImageView = photo;
    markSelectedCell(kSelectedCellBorder);
    // With the photo panel already up, choosing another photo only moves the selection, and the
    // panel stays as it is.
    if (!isPanelShown(viewAdjust)) {
        hideAllOption();
        setTitleBarButtonsHidden(true);
        std::weak_ptr<FreeCollageViewController> weak = self();
        foundation::RunLoop::main().after(kPhotoPanelDelay, [weak] {
            // The selection can end during the delay, for instance through doneAdjustClick. The
            // panel then stays closed, since its actions need a selected photo.
            if (auto me = weak.lock(); me && me->selectedImageView) me->showAdjustOption();
        });
    }
    if (photo->superview() == viewMain.get()) viewMain->bringSubviewToFront(photo.get());
    manageFrontViewsOfMainView();
}

// ---- Photo panel

void FreeCollageViewController::buildAdjustPanel() {
    std::weak_ptr<FreeCollageViewController> weak = self();
    // The panel's done handler holds the controller weakly, so the panel that the controller owns
    // does not keep it alive in return.
    viewAdjust = buildPanel(150, btnCancelAdjust, btnDoneAdjust, [weak] {
        if (auto me = weak.lock()) me->doneAdjustClick();
    });
    // The strip starts 50 points down and is 95 high, so it ends at 145 inside the 150 point
    // panel. Its cells are as tall as the strip, which leaves a single row.
    collectionVwAdjust = makeStrip({0, 50, view()->bounds().width(), 95}, {58, 95});
    collectionVwAdjust->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewAdjust->addSubview(collectionVwAdjust);
}

// Fills the strip according to the mode: ten tools for the free collage, seven for the grid. The
// titles double as keys that selectAdjustRow compares, so a title changed here must change there
// too.
void FreeCollageViewController::viewAdjustSetup() {
    static const std::pair<const char*, const char*> kActions[] = {
        {"Bg Eraser", "editRemoveBg"}, {"Eraser", "eraserBrush"}, {"Rotate", "Rotate"}, {"Crop", "Crop"},
        {"Filter", "filter"},          {"Border", "Frame"},       {"H-Flip", "HFilp"},  {"V-Flip", "VFilp"},
        {"Clip", "cut"},               {"Delete", "deleteImage"},
    };
    static const std::pair<const char*, const char*> kGridActions[] = {
        {"Change", "addImage"}, {"Rotate", "Rotate"}, {"Crop", "Crop"}, {"Filter", "filter"},
        {"H-Flip", "HFilp"},    {"V-Flip", "VFilp"},  {"Clip", "cut"},
    };
    // Emptying the list first lets the setup run again without doubling the tools.
    arrayAdjust.clear();
    if (isFreeCollage) {
        for (const auto& [title, icon] : kActions) arrayAdjust.push_back(EditFeatures::initWithName(title, icon));
    } else {
        for (const auto& [title, icon] : kGridActions) arrayAdjust.push_back(EditFeatures::initWithName(title, icon));
    }
    for (const auto& button : {btnDoneAdjust, btnCancelAdjust}) button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    adoptStrips({collectionVwAdjust}, true);
}

std::shared_ptr<ui::CollectionViewCell> FreeCollageViewController::adjustCell(ui::CollectionView& view,
                                                                            ui::IndexPath path) {
    // The unchecked cast relies on buildAdjustPanel having registered this cell class under the
    // same identifier.
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    // A path outside the list gets the dequeued cell back unfilled instead of reading past the
    // end.
    if (path.item < 0 || size_t(path.item) >= arrayAdjust.size()) return cell;
    const auto& item = *arrayAdjust[size_t(path.item)];
    std::string title = item.strEditFeatureTitle.value_or("");
    cell->showTool(title, item.strEditFeatureImage.value_or(""));
    cell->ringIcon(graphics::Color::white(1, 0.2));
    return cell;
}

// Reloads before the panel slides in, so the strip shows the current arrayAdjust from its first
// frame.
void FreeCollageViewController::showAdjustOption() {
    collectionVwAdjust->reloadData();
    showOptionViewWithAnimation(viewAdjust, viewBottom);
}

// Ends the selection and brings back the title bar. deleteImage also finishes here, so it has to
// work whether or not the panel is still shown.
void FreeCollageViewController::doneAdjustClick() {
    // The cell border goes while selectedImageView is still set, in the same order as in
    // selectPhoto.
    markSelectedCell(0);
    selectedImageView = nullptr;
    btnSave->setHidden(false);
    setTitleBarButtonsHidden(false);
    changeTitleTo("Edit");
    if (isPanelShown(viewAdjust)) hideOptionViewWithAnimation(viewBottom, viewAdjust);
}

// Runs the tool at this row on the selected photo. A row past the end, or a tap after the
// selection has ended, does nothing.
void FreeCollageViewController::selectAdjustRow(size_t row) {
    if (row >= arrayAdjust.size() || !selectedImageView) return;
    std::string title = arrayAdjust[row]->strEditFeatureTitle.value_or("");
    // The grid handler sees each title first, and a true answer ends the matter. "Change" has no
    // branch below, so it can only be handled there.
    if (gridPhotoAction(title)) return;
    if (title == "Rotate") rotateImage();
    else if (title == "Crop") cropImage();
    else if (title == "Filter") showFilterOption();
    else if (title == "Border") showBorderOption();
    else if (title == "H-Flip") horizonalFlipImage();
    else if (title == "V-Flip") verticalFlipImage();
    else if (title == "Delete") deleteImage();
    else if (title == "Clip") clipImage();
    else if (title == "Eraser") eraseImage();
    else if (title == "Bg Eraser") removeBackground();
}

// ---- Actions

// A quarter turn clockwise of both pictures; the view swaps its sides
// about the same centre and keeps its own rotation.
void FreeCollageViewController::rotateImage() {
    auto photo = selectedImageView;
    if (!photo || !photo->image()) return;
    Point center = photo->center();
    Rect bounds = photo->bounds();
    // Both turned pictures are made before the view is touched, so a failed turn returns with the
    // photo unchanged.
    auto turned = PictureOperations::imageRotatedByDegrees(*photo->image(), 90);
    auto source = photo->highlightedImage() ? PictureOperations::imageRotatedByDegrees(*photo->highlightedImage(), 90)
                                            : nullptr;
    if (!turned) return;
    photo->setImage(turned);
    // If there was no highlighted picture, or turning it failed, a copy of the turned one fills
    // in, so the view always leaves here with both.
    photo->setHighlightedImage(source ? source : turned->copy());
    // Swapping the sides matches the turned picture: a 120 by 80 view becomes 80 by 120. The
    // centre is set again afterwards to hold the position.
    photo->setBounds({0, 0, bounds.height(), bounds.width()});
    photo->setCenter(center);
}

// Mirrors the highlighted picture along with the shown one. clipImage prefers the highlighted one,
// so flipping only the shown picture would give a cut-out facing the other way. A mirror keeps the
// size, so the bounds stay.
void FreeCollageViewController::horizonalFlipImage() {
    auto photo = selectedImageView;
    if (!photo || !photo->image()) return;
    photo->setImage(PictureOperations::horizontallyFlippedImage(*photo->image()));
    if (photo->highlightedImage())
        photo->setHighlightedImage(PictureOperations::horizontallyFlippedImage(*photo->highlightedImage()));
}

// Works like the horizontal flip, on the other axis, again keeping both pictures in step.
void FreeCollageViewController::verticalFlipImage() {
    auto photo = selectedImageView;
    if (!photo || !photo->image()) return;
    photo->setImage(PictureOperations::verticallyFlippedImage(*photo->image()));
    if (photo->highlightedImage())
        photo->setHighlightedImage(PictureOperations::verticallyFlippedImage(*photo->highlightedImage()));
}

// No confirmation: the photo leaves the list at once, shrinks and fades
// away, and the panel closes.
void FreeCollageViewController::deleteImage() {
    auto photo = selectedImageView;
    if (!photo) return;
    // The local pointer, captured by the animation, keeps the view alive after it leaves the list,
    // until it is removed from its superview.
    std::erase(arrayImagesOnMainView, photo);
    std::weak_ptr<FreeCollageViewController> weak = self();
    auto kept = photo->transform();
    ui::animate(0.15, [photo, kept] {
        photo->setTransform(kept.scaled(0.5, 0.5));
        photo->setAlpha(0);
    }, [photo, weak](bool) {
        photo->removeFromSuperview();
        if (auto me = weak.lock()) me->doneAdjustClick();
    });
}

void FreeCollageViewController::cropImage() {
    auto photo = selectedImageView;
    if (!photo || !photo->image()) return;
    // One answers object is made on first use and shared by the crop screen, the eraser and the
    // photo picker.
    if (!answers_) answers_ = std::make_shared<FreeCollageAnswers>(self());
    auto crop = std::make_shared<CropScreenController>(photo->image());
    crop->delegate = std::static_pointer_cast<ui::CropScreenDelegate>(answers_);
    crop->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    present(crop, true);
}

void FreeCollageViewController::cropViewControllerDidCropToImage(const graphics::ImagePtr& cropped,
                                                                 const foundation::Rect& pixels, int angle) {
    // A grid photo also needs the crop rectangle and angle, while a free photo takes just the
    // finished picture. The screen is dismissed either way, even if the selection is gone.
    if (!isFreeCollage) cropGridPhoto(cropped, pixels, angle);
    else if (selectedImageView) replacePicture(selectedImageView, cropped);
    dismissPresented();
}

void FreeCollageViewController::cropViewControllerDidFinishCancelled() { dismissPresented(); }

// The cut-out takes the place of the photo, unrotated and borderless,
// fitted inside the photo's old bounds.
void FreeCollageViewController::clipImage() {
    auto photo = selectedImageView;
    if (!photo) return;
    std::weak_ptr<FreeCollageViewController> weak = self();
    auto receiver = std::make_shared<StickerCreatorCallback>([weak](const graphics::ImagePtr& cutOut,
                                                                    ui::ViewController& sender) {
        if (auto me = weak.lock()) me->stickerCreatedFromImage(cutOut, sender);
    });
    // The highlighted picture is preferred as the source, and the shown one serves only when there
    // is none.
    auto source = photo->highlightedImage() ? photo->highlightedImage() : photo->image();
    auto creator = StickerCreatorOpening::makeCreator(source, receiver);
    if (!creator) return sayNotBuiltYet("Free collage", "Image/StickerCreatorViewController");
    if (auto* nav = navigationController()) nav->pushViewController(creator, true);
}

void FreeCollageViewController::stickerCreatedFromImage(const graphics::ImagePtr& cutOut, ui::ViewController& sender) {
    auto photo = selectedImageView;
    // The selection is read when the answer arrives, not when the screen opened. With no selection
    // or an empty cut-out the photo stays as it was, but the screen is still popped.
    if (photo && cutOut && cutOut->pixelWidth() > 0 && cutOut->pixelHeight() > 0) {
        Point center = photo->center();
        Rect old = photo->bounds();
        photo->setImage(cutOut);
        photo->setHighlightedImage(cutOut->copy());
        // The rotation is dropped before the new bounds and centre are set, so the fitted size is
        // also the size on screen.
        photo->setTransform(AffineTransform::identity());
        photo->setBorderWidth(0);
        Size fitted = FreeCollageRules::insideFit(cutOut->size(), old.size);
        photo->setBounds({0, 0, fitted.width, fitted.height});
        photo->setCenter(center);
    }
    auto* nav = sender.navigationController();
    if (!nav) nav = navigationController();
    // Popping to this controller removes whatever was pushed above it, however many screens that
    // is.
    if (nav) nav->popToViewController(this, true);
}

void FreeCollageViewController::eraseImage() {
    auto photo = selectedImageView;
    if (!photo || !photo->image()) return;
    auto eraser = std::dynamic_pointer_cast<ImageEraserViewController>(
        ui::ScreenFactory::instantiate("Nib", ImageEraserViewController::kIdentifier));
    if (!eraser) return sayNotBuiltYet("Free collage", "Nib/ImageEraserViewController");
    if (!answers_) answers_ = std::make_shared<FreeCollageAnswers>(self());
    eraser->originalImage = photo->image();
    eraser->delegate = answers_;
    present(eraser, true);
}

// Replaces the photo selected now. An empty or null result is turned away inside replacePicture.
void FreeCollageViewController::ImageEraserDidFinishWithErasedImage(const graphics::ImagePtr& erased) {
    if (selectedImageView) replacePicture(selectedImageView, erased);
}

// Erases on a sticker instead of a photo. The sticker is remembered in erasingSticker_, since the
// answer in stickerErased carries only a picture.
void FreeCollageViewController::stickerEraseTapped(StickerView& sticker) {
    auto picture = sticker.stickerImageView ? sticker.stickerImageView->image() : nullptr;
    if (!picture) return;
    auto eraser = std::dynamic_pointer_cast<ImageEraserViewController>(
        ui::ScreenFactory::instantiate("Nib", ImageEraserViewController::kIdentifier));
    if (!eraser) return sayNotBuiltYet("Free collage", "Nib/ImageEraserViewController");
    erasingSticker_ = std::static_pointer_cast<StickerView>(sticker.shared_from_this());
    eraser->originalImage = picture;
    eraser->delegate = std::make_shared<FreeCollageAnswers>(self(), true);
    eraser->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    present(eraser, true);
}

void FreeCollageViewController::stickerErased(const graphics::ImagePtr& erased) {
    // The sticker is held weakly, so one that was destroyed while the eraser was open is simply
    // skipped.
    auto sticker = erasingSticker_.lock();
    if (sticker && erased && erased->pixelWidth() > 0 && erased->pixelHeight() > 0) sticker->setImage(erased);
}

// The person cut-out of the shown picture replaces it once the segmenter
// answers this run; a later run, or leaving, drops the answer.
void FreeCollageViewController::removeBackground() {
    auto photo = selectedImageView;
    if (!photo || !photo->image()) return;
    ui::ProgressHUD::show(kRemovingText);
    // Each run takes a new number. If run 2 starts before run 1 answers, answer 1 finds a mismatch
    // and leaves without hiding the indicator, which answer 2 then hides.
    uint64_t run = ++removalRun_;
    std::weak_ptr<FreeCollageViewController> weak = self();
    // The weak target lets a photo deleted in the meantime go away. The answer then hides the
    // indicator and changes nothing.
    std::weak_ptr<ui::ImageView> target = photo;
    auto finish = [weak, target, run](graphics::ImagePtr cutOut) {
        auto me = weak.lock();
        if (!me) return ui::ProgressHUD::dismiss();  // the editor left: nothing waits any more
        if (run != me->removalRun_) return;          // a later run owns the indicator
        ui::ProgressHUD::dismiss();
        auto photo = target.lock();
        if (!cutOut || cutOut->pixelWidth() == 0 || cutOut->pixelHeight() == 0) {
            ui::Toast::show(kRemoveFailedText);
            return;
        }
        if (!photo) return;
        // The photo from the start of the run is replaced, not the one selected by now.
        me->replacePicture(photo, cutOut);
        photo->setBorderWidth(0);
    };
    // The picture is taken now, so a change to the photo during the delay does not alter what is
    // segmented.
    auto picture = photo->image();
    // The work starts from a later turn of the main loop, so this method returns first and the
    // indicator can appear.
    foundation::RunLoop::main().after(kSegmentationDelay, [picture, finish] {
        auto vision = VisionView::shared();
        vision->getImageAfterCropingWithTopCropImage(picture);
        vision->applyFilter(finish);
    });
}

// The shared way to swap a photo's picture after a crop, an erase or a background removal. It
// refuses null and empty pictures, resizes about the same centre and leaves the transform alone,
// so the rotation stays.
void FreeCollageViewController::replacePicture(const ui::ImageViewPtr& photo, const graphics::ImagePtr& picture) {
    if (!photo || !picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0) return;
    tempImageCenter = photo->center();
    tempImageBound = photo->bounds();
    Size size = FreeCollageRules::replacementSize(tempImageBound.size, picture->size());
    photo->setBounds({0, 0, size.width, size.height});
    photo->setCenter(tempImageCenter);
    photo->setImage(picture);
    // The highlighted picture gets its own copy, so the earlier source is gone and later clips
    // start from the new picture.
    photo->setHighlightedImage(picture->copy());
}

// ---- Adding photos

void FreeCollageViewController::presentPicker(const std::function<void(TavorinMediaPickerController&)>& configure) {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    // The picker is the top screen of the storyboard's navigation controller. The picker is
    // configured, but the navigation controller is what gets presented.
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    if (!picker) return sayNotBuiltYet("Free collage", "TavorinMediaPicker");
    picker->mediaType = 1;
    // Runs before this method returns, which is why showPhotoPicker may capture a plain this in
    // its closure.
    configure(*picker);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    present(navigation, true);
}

void FreeCollageViewController::dismissPresented(std::function<void()> completion) {
    // Dismisses through the navigation controller when there is one, otherwise through this
    // screen.
    ui::ViewController* context = navigationController();
    if (!context) context = this;
    context->dismiss(true, std::move(completion));
}

void FreeCollageViewController::showPhotoPicker() {
    presentPicker([this](TavorinMediaPickerController& picker) {
        if (!answers_) answers_ = std::make_shared<FreeCollageAnswers>(self());
        picker.setDeletage(answers_);
        picker.minimumNoOfImages = 1;
        picker.maximumNoOfImages = FreeCollageRules::kMaximumBatch;
        picker.isForEdit = true;
    });
}

// What arrived is placed; pictures that did not are counted in a toast.
void FreeCollageViewController::imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& picks) {
    // A pick meant for a grid cell is consumed here, and a true answer skips the rest, including
    // the dismissal below.
    if (changeGridPhoto(picks)) return;
    std::vector<graphics::ImagePtr> arrived;
    for (const auto& pick : picks) {
        auto asset = pickedAsset(pick);
        if (auto picture = asset ? PickedPhoto::screenSized(*asset) : nullptr) arrived.push_back(picture);
    }
    imageViewSetupWithImages(arrived);
    // Each pick adds at most one picture, so the subtraction cannot wrap below zero. Five picks
    // with three readable give 2 missing.
    size_t missing = picks.size() - arrived.size();
    if (missing > 0) {
        foundation::logLine("free collage: " + std::to_string(missing) + " picked photos could not be read");
        ui::Toast::show(missingPhotosText(missing));
    }
    // The progress indicator goes away only once the picker has finished closing.
    dismissPresented([] { ui::ProgressHUD::dismiss(); });
}

void FreeCollageViewController::imageSelectionDidCancel() {
    // Cancelling forgets the cell waiting for a new photo, so a later pick cannot find it still
    // set.
    changingCell_.reset();
    dismissPresented([] { ui::ProgressHUD::dismiss(); });
}

}  // namespace velta
