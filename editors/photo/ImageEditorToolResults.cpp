// What the photo editor does with the pictures the screens its tools open
// hand back:
//   - a mirror or retouch result replaces the working copy (the loaded
//     photo stays, so a later crop starts from it); the edits stay and the
//     photo view is fitted to it about its centre;
//   - a colour-pop or mosaic result already holds the earlier edits: it
//     becomes both pictures, and the edits and the frame are cleared;
//   - the drawing screen's strokes become a new sticker layer laid over
//     the photo where they were drawn.

#include "editors/photo/BeautyViewController.h"
#include "editors/photo/ImageEditorViewController.h"
#include "editors/photo/PhotoCanvasRatio.h"
#include "editors/photo/PhotoReplacementAnswers.h"
#include "kit/DrawingViewController.h"
#include "kit/StickerView.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace {
constexpr double kDrawingMargin = 25;
}  // namespace

void ImageEditorViewController::replaceWorkingCopy(const graphics::ImagePtr& picture) {
    if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0) return;
    subImage = picture;
    universalImageEdit();  // remembers the photo view's centre
    mainImageSize = PhotoCanvasRatio::fitted(subImage->size(), mainImageView->bounds().size);
    mainImageView->setBounds({0, 0, mainImageSize.width, mainImageSize.height});
    mainImageView->setCenter(tempImageCenter);
    updateVideoDisplayAccordingToRatioWithAnimation(true);
}

void ImageEditorViewController::imagebyApplyingMirrorEffect(const graphics::ImagePtr& picture) {
    replaceWorkingCopy(picture);
}

void ImageEditorViewController::imagebyAfterBeautyEffect(const graphics::ImagePtr& picture) {
    replaceWorkingCopy(picture);
}

void ImageEditorViewController::setColorSplasedImage(const graphics::ImagePtr& picture) {
    auto copy = workingCopy(picture, 0);
    if (!copy) return;
    clearEdits();
    selectedIndexFrame = 0;
    mainImage = copy;
    subImage = copy->copy();
    mainImageView->setImage(subImage);
}

// ---- Retouch

void ImageEditorViewController::showRetouchScreen() {
    auto retouch = std::dynamic_pointer_cast<BeautyViewController>(ui::ScreenFactory::instantiate("Image", "BeautyViewController"));
    auto* nav = navigationController();
    if (!retouch || !nav || !mainImage) return;
    if (!replacementAnswers_) replacementAnswers_ = std::make_shared<PhotoReplacementAnswers>(self());
    retouch->image = resizeImageIfNeeded(mainImage);
    retouch->delegate = std::static_pointer_cast<BeautyDelegate>(replacementAnswers_);
    nav->pushViewController(retouch, true);
}

// ---- Drawing

void ImageEditorViewController::showDrawingScreen() {
    auto drawing = std::dynamic_pointer_cast<DrawingViewController>(ui::ScreenFactory::instantiate("Nib", "DrawingViewController"));
    if (!drawing) {
        foundation::logLine("photo editor: the drawing screen is not available");
        return;
    }
    if (!replacementAnswers_) replacementAnswers_ = std::make_shared<PhotoReplacementAnswers>(self());
    drawing->originalImage = resizeImageIfNeeded(mainImageView->image());
    drawing->delegate = std::static_pointer_cast<DrawingViewDelegate>(replacementAnswers_);
    drawing->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    present(drawing, true);
}

// `rect`: the strokes' centre over half the drawing area's size, and the
// fractions of the area they cover.
void ImageEditorViewController::imageWithDrawing(const graphics::ImagePtr& picture, const foundation::Rect& rect) {
    if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0) return;
    auto sticker = StickerView::initWithStickerImage(picture, true, mainImageView->frame());
    sticker->setDelegate(std::static_pointer_cast<StickerViewDelegate>(self()));
    if (sliderStickerSize) sticker->setMinimumStickerSize(viewMain->bounds().width() * sliderStickerSize->minimumValue());
    viewMain->addSubview(sticker);
    manageFrontViewsOfMainView();
    sticker->setTransform(mainImageView->transform());
    auto photo = mainImageView->bounds();
    sticker->setBounds({0, 0, photo.width() * rect.width() + kDrawingMargin, photo.height() * rect.height() + kDrawingMargin});
    auto center = mainImageView->center();
    sticker->setCenter({rect.minX() * center.x, rect.minY() * center.y});
    arrayStickers.push_back(sticker);
}

}  // namespace velta
