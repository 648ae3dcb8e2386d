// The retouch screen's tools: skin smoothing, the acne and teeth brushes,
// eye and mouth size, the brush-size cursor, the magnifier and the sliders'
// pop-up texts. Each works from the committed picture and previews in the
// shown one (or in the drawing view's strokes); Done commits, Cancel
// returns to the committed picture.

#include <algorithm>

#include "editors/photo/BeautyViewController.h"
#include "editors/photo/RetouchPictures.h"
#include "kit/AdjustPanelRows.h"
#include "kit/InkleDrawingView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ViewRenderer.h"

namespace velta {

using foundation::Rect;
using graphics::Color;

namespace {

// Tool numbers passed to setDrawTool: teeth whitening draws with kBrushTool, the acne brush with
// kPenTool.
constexpr int kBrushTool = 0, kPenTool = 1;
constexpr double kMagnifierReach = 10;  // line widths either side of the finger

}  // namespace

// ---- Set-ups (once, at load)

void BeautyViewController::viewSmoothSetup() {
    // The default set here is needed later: doneSmoothClick dereferences the slider's optional
    // default to reset it, so it must hold a value by then.
    parkPanel(viewSmooth);
    sliderSmoothIntensity->setValue(0);
    sliderSmoothIntensity->setDefaultValue(sliderSmoothIntensity->minimumValue());
}

// Parks both brush panels, but sets ranges for teeth alone. The acne size range depends on the
// picture, so showAcneOption works it out each time that panel opens.
void BeautyViewController::setupTeeth() {
    parkPanel(viewAcne);
    parkPanel(viewTeeth);
    sliderTeethOpacity->setMinimumValue(0.1);
    sliderTeethOpacity->setMaximumValue(0.3);
    sliderTeethOpacity->setValue(0.2);
    sliderTeethOpacity->setDefaultValue(0.1);
    sliderTeethSize->setMinimumValue(2);
    sliderTeethSize->setMaximumValue(8);
    sliderTeethSize->setValue(4);
    sliderTeethSize->setDefaultValue(2);
}

void BeautyViewController::viewEyeSetup() {
    parkPanel(viewEye);
    sliderEyeIntensity->setValue(0);
    sliderEyeIntensity->setDefaultValue(0);
}

void BeautyViewController::viewMouthSetup() {
    parkPanel(viewMouth);
    sliderMouthIntensity->setValue(0);
    sliderMouthIntensity->setDefaultValue(0);
}

// ---- Shared steps

void BeautyViewController::showPicture(const graphics::ImagePtr& picture) {
    // A null picture leaves the previous one on show, so an effect that yields nothing does not
    // blank the canvas.
    if (mainImageView && picture) mainImageView->setImage(picture);
}

// Makes the preview the new starting point for the tools that follow. Does nothing when no picture
// is on show.
void BeautyViewController::commitShownPicture() {
    if (!mainImageView || !mainImageView->image()) return;
    // The committed slot gets a copy, so the image view does not hold one image object in both
    // roles.
    mainImageView->setHighlightedImage(mainImageView->image()->copy());
    // The cached blur was made from the previous committed picture. Dropping it makes
    // showAcneOption build a new one, otherwise the acne brush would paint with outdated pixels.
    blurImage.reset();
}

// Puts back the picture that was on show when the panel opened, in both the shown and the
// committed slot. Without such a picture it changes nothing.
void BeautyViewController::restoreTempPicture() {
    if (!mainImageView || !tempBeautyImage) return;
    mainImageView->setImage(tempBeautyImage->copy());
    mainImageView->setHighlightedImage(tempBeautyImage->copy());
}

// ---- Skin smoothing

void BeautyViewController::showSmoothOption() {
    // Remembered for Cancel, so it has to be taken before the slider starts to preview.
    tempBeautyImage = shownImage();
    lastSmooth_ = sliderSmoothIntensity->value();
    showOptionViewWithAnimation(viewSmooth);
}

// Each preview starts from the committed picture and not from the last preview, so effects do not
// pile up: dragging to 0.3 and then to 0.5 gives the committed picture smoothed at 0.5. A value
// equal to the last one returns early and saves a render.
void BeautyViewController::sliderSmoothIntenstyChanged(double value) {
    if (!mainImageView || value == lastSmooth_) return;
    lastSmooth_ = value;
    drawingView->clear();
    showPicture(RetouchPictures::smoothed(committedImage(), value));
}

void BeautyViewController::cancelSmoothClick() {
    restoreTempPicture();
    finishPanel(viewSmooth);
}

void BeautyViewController::doneSmoothClick() {
    commitShownPicture();
    // The smoothing is now part of the committed picture, so the slider goes back to its default.
    // Left at 0.5, it would show a strength that the next preview applies on top of the committed
    // one.
    sliderSmoothIntensity->setValue(*sliderSmoothIntensity->defaultValue());
    // Read back after the reset, so the repeat check in sliderSmoothIntenstyChanged compares with
    // the slider's new position.
    lastSmooth_ = sliderSmoothIntensity->value();
    finishPanel(viewSmooth);
}

// ---- Brushes (acne and teeth)

void BeautyViewController::startBrush(int tool, const graphics::Paint& line, Color glow, double alpha, double width) {
    tempBeautyImage = shownImage();
    drawingView->setUserInteractionEnabled(true);
    btnUndo->setHidden(false);
    btnRedo->setHidden(false);
    // One finger now draws, so moving the zoomed photo takes two. endBrush gives one-finger
    // panning back.
    sv->setPanRequiresTwoFingers(true);
    drawingView->setDrawTool(tool);
    drawingView->setGloColor(glow);
    drawingView->setLineColor(line);
    drawingView->setLineAlpha(alpha);
    drawingView->setLineWidth(width);
}

// Does not touch the strokes. The Cancel handlers and commitBrush clear them before calling this,
// so that none stay on the canvas once the brush is off.
void BeautyViewController::endBrush() {
    drawingView->setUserInteractionEnabled(false);
    btnUndo->setHidden(true);
    btnRedo->setHidden(true);
    sv->setPanRequiresTwoFingers(false);
}

void BeautyViewController::commitBrush() {
    // The strokes must be merged into the picture before clear() removes them from the drawing
    // view.
    auto applied = drawingView->applyDrawToImage(shownImage());
    // When merging gives no picture, the shown and committed ones stay as they were, but the
    // strokes are still cleared and the brush still ends.
    if (applied) {
        mainImageView->setImage(applied);
        mainImageView->setHighlightedImage(applied->copy());
    }
    drawingView->clear();
    blurImage.reset();
    endBrush();
}

// Began shows the size cursor, Moved resizes brush and cursor together, and Ended or Cancelled
// fades the cursor out. Other phases do nothing.
void BeautyViewController::brushSizeChanged(double value, ui::TouchPhase phase) {
    switch (phase) {
    case ui::TouchPhase::Began: showCursor(); break;
    case ui::TouchPhase::Moved: {
        drawingView->setLineWidth(value);
        const Rect root = view()->bounds();
        // Keeps the cursor centred on the screen while it grows. For a value of 40 in a 400 x 800
        // root the frame is {180, 380, 40, 40}, and a corner radius of 20 makes that square a
        // circle.
        viewPointer->setFrame({root.midX() - value / 2, root.midY() - value / 2, value, value});
        viewPointer->setCornerRadius(value / 2);
        break;
    }
    case ui::TouchPhase::Ended:
    case ui::TouchPhase::Cancelled: hideCursor(); break;
    default: break;
    }
}

void BeautyViewController::showAcneOption() {
    if (!mainImageView) return;
    // The brush size follows the photo's shorter side. With 1000 the slider runs from 25 to 100,
    // starts at 50 and has 25 as its default. Opacity and size start afresh at each opening, while
    // the teeth sliders keep their last positions.
    const double m = RetouchPictures::shorterSide(image);
    sliderAcneOpacity->setValue(1);
    sliderAcneSize->setMinimumValue(m / 40);
    sliderAcneSize->setMaximumValue(m / 10);
    sliderAcneSize->setValue(m / 20);
    sliderAcneSize->setDefaultValue(m / 40);
    // The blur is cached between openings and rebuilt only after a commit has dropped it.
    if (!blurImage) blurImage = RetouchPictures::blurredImageWithImage(committedImage());
    // The line is painted with the blurred picture instead of a colour, so a stroke lays blurred
    // skin over the spot. The clear glow adds no colour of its own.
    startBrush(kPenTool, graphics::Paint::tiled(blurImage), Color::clear(), sliderAcneOpacity->value(),
               sliderAcneSize->value());
    showOptionViewWithAnimation(viewAcne);
}

void BeautyViewController::sliderAcneOpacityChanged(double value) {
    if (drawingView) drawingView->setLineAlpha(value);
}

void BeautyViewController::sliderAcneSizeChanged(double value, ui::TouchPhase phase) {
    if (drawingView) brushSizeChanged(value, phase);
}

// The strokes live in the drawing view and have not reached the picture yet, so clearing them is
// enough and restoreTempPicture is not needed.
void BeautyViewController::cancelAcneClick() {
    drawingView->clear();
    endBrush();
    finishPanel(viewAcne);
}

void BeautyViewController::doneAcneClick() {
    commitBrush();
    finishPanel(viewAcne);
}

void BeautyViewController::showTeethOption() {
    if (!mainImageView) return;
    // White line and white glow, kept translucent by the opacity slider, whose range ends at 0.3.
    // Tooth detail therefore still shows through a single stroke.
    startBrush(kBrushTool, graphics::Paint::solid(Color::whiteColor()), Color::whiteColor(),
               sliderTeethOpacity->value(), sliderTeethSize->value());
    showOptionViewWithAnimation(viewTeeth);
}

void BeautyViewController::sliderTeethOpacityChanged(double value) {
    if (drawingView) drawingView->setLineAlpha(value);
}

void BeautyViewController::sliderTeethSizeChanged(double value, ui::TouchPhase phase) {
    if (drawingView) brushSizeChanged(value, phase);
}

void BeautyViewController::cancelTeethClick() {
    drawingView->clear();
    endBrush();
    finishPanel(viewTeeth);
}

void BeautyViewController::doneTeethClick() {
    commitBrush();
    finishPanel(viewTeeth);
}

// ---- Eye and mouth size

void BeautyViewController::showEyeOption() {
    tempBeautyImage = shownImage();
    // Follows the slider's present position, so an event that merely repeats that position does
    // not render again.
    lastEye_ = sliderEyeIntensity->value();
    showOptionViewWithAnimation(viewEye);
}

void BeautyViewController::sliderEyeSizeChanged(double value) {
    if (!mainImageView || value == lastEye_) return;
    lastEye_ = value;
    // Works from the committed picture, so the value is the whole change of size and not an
    // addition to the last preview.
    showPicture(RetouchPictures::bumpedEyes(committedImage(), faceArray, value));
}

void BeautyViewController::cancelEyeClick() {
    restoreTempPicture();
    finishPanel(viewEye);
}

void BeautyViewController::doneEyeClick() {
    commitShownPicture();
    // Back to the middle of the -0.5 to 0.5 range, because the change is now in the committed
    // picture. A leftover 0.2 would be applied to the already altered eyes at the next preview.
    sliderEyeIntensity->setValue(0);
    lastEye_ = 0;
    finishPanel(viewEye);
}

void BeautyViewController::showMouthOption() {
    tempBeautyImage = shownImage();
    lastMouth_ = sliderMouthIntensity->value();
    showOptionViewWithAnimation(viewMouth);
}

void BeautyViewController::sliderMouthSizeChanged(double value) {
    if (!mainImageView || value == lastMouth_) return;
    lastMouth_ = value;
    showPicture(RetouchPictures::bumpedMouths(committedImage(), faceArray, value));
}

void BeautyViewController::cancelMouthClick() {
    restoreTempPicture();
    finishPanel(viewMouth);
}

void BeautyViewController::doneMouthClick() {
    // Same order as doneEyeClick: commit the preview first, then zero the slider and lastMouth_
    // together so that they agree.
    commitShownPicture();
    sliderMouthIntensity->setValue(0);
    lastMouth_ = 0;
    finishPanel(viewMouth);
}

// ---- Brush-size cursor

void BeautyViewController::showCursor() {
    // Stops a fade-out that may still be running from an earlier drag before the fade-in starts
    // from zero alpha.
    viewPointer->removeAllAnimations();
    viewPointer->setHidden(false);
    viewPointer->setAlpha(0);
    ui::animate(kCursorFade, [p = viewPointer] { p->setAlpha(1); });
}

void BeautyViewController::hideCursor() {
    viewPointer->removeAllAnimations();
    ui::animate(kCursorFade, kCursorFade, 0, [p = viewPointer] { p->setAlpha(0); },
                [p = viewPointer](bool finished) {
                    // Hides the view only when the fade ran to its end. A fade cut short by
                    // showCursor must not hide the cursor that has just been shown again.
                    if (finished) p->setHidden(true);
                });
}

// ---- Magnifier

graphics::ImagePtr BeautyViewController::captureView(const ui::View& view, const Rect& frame) {
    return ui::snapshot(view, frame, 1);
}

// Shows the surroundings of the current drawing point. The magnifier is a child of the root view
// and not of vwSub, so it does not appear in its own snapshot.
void BeautyViewController::showMagnifier() {
    if (!drawingView || !vwSub) return;
    imagMagnify->setHidden(false);
    const auto p = drawingView->convertPointTo(drawingView->currentPoint(), vwSub.get());
    // Half the side of the captured square. A line width of 4 at a minimum zoom of 0.5 gives 10 *
    // 4 * 0.5 = 20, so around the point (100, 60) the square is {80, 40, 40, 40}. A thicker brush
    // captures a larger area.
    const double reach = kMagnifierReach * drawingView->lineWidth() * sv->minimumZoomScale();
    imagMagnify->setImage(captureView(*vwSub, {p.x - reach, p.y - reach, 2 * reach, 2 * reach}));
}

void BeautyViewController::drawingViewWillBeginDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) {
    showMagnifier();
}

void BeautyViewController::drawingViewDrawingUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) {
    showMagnifier();
}

void BeautyViewController::drawingViewDidEndDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) {
    imagMagnify->setHidden(true);
}

// ---- Pop-up texts: the distance from the default toward the slider's end.

std::optional<std::string> BeautyViewController::sliderStringForValue(ui::ValueTrackingSlider& slider, double value) {
    // Eye and mouth measure from 0 in the middle of their range, the others from their low end. A
    // slider without a default is measured from its minimum.
    const double reference = slider.defaultValue().value_or(slider.minimumValue());
    return AdjustPanelRows::popUpText(value, reference, slider.minimumValue(), slider.maximumValue());
}

}  // namespace velta
