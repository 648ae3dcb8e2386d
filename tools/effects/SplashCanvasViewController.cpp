// The splash screens' shared life cycle, canvas fit, zooming, brush-size
// preview, magnifier, undo and redo, instruction and closing.

#include "tools/effects/SplashCanvasViewController.h"

#include <algorithm>

#include "kit/BlendCanvasViewController.h"
#include "kit/DrawingScreenGeometry.h"
#include "kit/DrawingScrollView.h"
#include "kit/DrawingUndoButtons.h"
#include "kit/InkleDrawingView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ViewRenderer.h"
#include "tools/effects/EffectCanvas.h"

namespace velta {

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

constexpr double kOverlayFade = 0.3;
constexpr double kPreviewFade = 0.25;
constexpr double kPreviewHideDelay = 1;
const char* const kSplashCanvasFont = "CircularStd-Book";

}  // namespace

SplashCanvasViewController::SplashCanvasViewController() = default;

SplashCanvasViewController::~SplashCanvasViewController() {
    // A flash may still be waiting to hide its preview; its timer has no purpose once the screen
    // is gone.
    if (hidePreviewTimer_) hidePreviewTimer_->invalidate();
}

std::shared_ptr<SplashCanvasViewController> SplashCanvasViewController::selfPointer() {
    return std::static_pointer_cast<SplashCanvasViewController>(shared_from_this());
}

// ---- Life cycle

void SplashCanvasViewController::viewDidLoad() {
    // Done before canvasSize() is first asked, because the canvas is measured from the picture and
    // turning it upright can swap width and height.
    originalImage = uprightEffectInput(originalImage);
    if (!originalImage) originalImage = BlendCanvasViewController::samplePhoto({1200, 800}, 1);
    const auto canvas = effectCanvasSize(canvasSize(), foundation::Device::current().scale);
    // A canvas without a usable size reports no positive scale; 1 keeps the drawing view's scale
    // valid.
    renderScale_ = canvas.scale > 0 ? canvas.scale : 1;

    lblTitle->setText("Splash");
    lblTitle->setFont(graphics::Font(kSplashCanvasFont, 21));
    btnSave->setTitleFont(graphics::Font(kSplashCanvasFont, 17));
    btn->setTitle("Let me try !");

    imagMagnify->setBorderColor(Color::black());
    imagMagnify->setBorderWidth(1);
    imagMagnify->setCornerRadius(4);
    imagMagnify->setClipsToBounds(true);

    auto self = selfPointer();
    scrollVw->setPanRequiresTwoFingers(true);
    scrollVw->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    vwSub->setFrame({{0, 0}, canvasSize()});
    drawingView->setRenderScale(renderScale_);
    // The subclass hooks run once the canvas has its first frame and the drawing view its render
    // scale, so they can rely on both.
    buildControls();
    configureOnLoad();

    // Comes after the hooks, so a preview shown from configureOnLoad would be hidden again here.
    blurPointer->setHidden(true);
    // A flag never stored reads as false, so the instruction appears until dismissInstruction has
    // set it.
    if (!foundation::UserDefaults::standard().boolForKey(kInstructionKey)) {
        viewInstruction->setAlpha(0);
        view()->addSubview(viewInstruction);
        ui::animate(kOverlayFade, [v = viewInstruction] { v->setAlpha(1); });
    }
    const double top = foundation::Device::current().safeAreaInsets.top;
    // The inset is added to the current origin, so running this step twice would push the label
    // down twice.
    lbl->setFrame({lbl->frame().origin.x, lbl->frame().origin.y + top, lbl->frame().width(), lbl->frame().height()});
    blurPointer->setCornerRadius(20);
    blurPointer->setClipsToBounds(true);
}

void SplashCanvasViewController::viewWillAppear(bool) {
    const auto insets = foundation::Device::current().safeAreaInsets;
    const Rect root = view()->bounds();
    // The content fills the root between the safe area insets: with 47 above and 34 below, a
    // height of 844 leaves 763.
    vwContent->setFrame({0, insets.top, root.width(), root.height() - insets.top - insets.bottom});
    vwContent->layoutIfNeeded();
}

void SplashCanvasViewController::viewDidAppear(bool) {
    // The screen can appear again after another one has covered it; a second pass would reset the
    // zoom and prepare the drawing view anew.
    if (laidOut_) return;
    laidOut_ = true;
    // The scroll view needs its final frame here, since fitCanvas computes the zoom from it.
    view()->layoutIfNeeded();
    drawingView->setDelegate(std::static_pointer_cast<InkleDrawingViewDelegate>(selfPointer()));
    drawingView->setDrawMode(1);
    prepareDrawing();
    refreshUndoButtons();
    // The maximum is set before fitCanvas supplies the minimum and the current zoom. Drawing
    // preparation has to precede the fit, and didLayoutCanvas follows it because it may depend on
    // the final frames.
    scrollVw->setMaximumZoomScale(kMaximumZoomScale);
    fitCanvas();
    didLayoutCanvas();
}

// The canvas keeps the scroll view's proportions and holds the picture
// centred; the whole canvas fits the scroll view at the minimum zoom.
void SplashCanvasViewController::fitCanvas() {
    const Size canvas = canvasSize();
    const auto layout = drawingscreen::contentLayout(canvas, scrollVw->frame().size);
    vwSub->setFrame({{0, 0}, layout.contentSize});
    // The picture and the drawing view get the same frame, which keeps each stroke over the spot
    // of the picture it was drawn on.
    baseImageView->setFrame(layout.pictureFrame);
    drawingView->setFrame(layout.pictureFrame);
    scrollVw->setContentSize(layout.contentSize);
    scrollVw->setMinimumZoomScale(layout.zoomScale);
    scrollVw->setZoomScale(layout.zoomScale);
}

double SplashCanvasViewController::zoomScale() const {
    const double zoom = scrollVw ? scrollVw->zoomScale() : 1;
    // Never returns zero or less, so widthChange can divide by it.
    return zoom > 0 ? zoom : 1;
}

// ---- Undo and redo

void SplashCanvasViewController::undo() { drawingundo::undo(*drawingView, *undoButton, *redoButton); }

void SplashCanvasViewController::redo() { drawingundo::redo(*drawingView, *undoButton, *redoButton); }

void SplashCanvasViewController::refreshUndoButtons() { drawingundo::refresh(*drawingView, *undoButton, *redoButton); }

// ---- Brush size

void SplashCanvasViewController::widthChange(double value, ui::TouchPhase phase) {
    switch (phase) {
    case ui::TouchPhase::Began: showPreview(value); break;
    case ui::TouchPhase::Moved:
        // The line width is in canvas points and the slider's value in screen points: 30 at a zoom
        // of 0.5 becomes 60 on the canvas and still looks 30 wide. A press without a move leaves
        // the width as it was.
        drawingView->setLineWidth(value / zoomScale());
        resizePreview(value);
        break;
    case ui::TouchPhase::Ended:
    case ui::TouchPhase::Cancelled: hidePreview(); break;
    default: break;
    }
}

void SplashCanvasViewController::showPreview(double diameter) {
    // The diameter is used in screen points, not divided by the zoom, so the circle matches the
    // stroke as it looks on the screen. Half the diameter as corner radius makes it round.
    viewPointer->setFrame({0, 0, diameter, diameter});
    viewPointer->setCornerRadius(diameter / 2);
    viewPointer->setCenter({blurPointer->bounds().midX(), blurPointer->bounds().midY()});
    blurPointer->setCenter({view()->bounds().midX(), view()->bounds().midY()});
    blurPointer->setHidden(false);
    viewPointer->setHidden(false);
    blurPointer->setAlpha(0);
    ui::animate(kPreviewFade, [b = blurPointer] { b->setAlpha(1); });
}

void SplashCanvasViewController::resizePreview(double diameter) {
    // Both are made visible again in case a fade-out has hidden them since the press. The alpha is
    // left alone so that a running fade-in continues.
    blurPointer->setHidden(false);
    viewPointer->setHidden(false);
    viewPointer->setFrame({0, 0, diameter, diameter});
    viewPointer->setCornerRadius(diameter / 2);
    viewPointer->setCenter({blurPointer->bounds().midX(), blurPointer->bounds().midY()});
}

void SplashCanvasViewController::hidePreview() {
    // Hiding waits for the end of the fade; done at once it would cut the fade off.
    ui::animate(
        kPreviewFade, [b = blurPointer] { b->setAlpha(0.01); }, [b = blurPointer](bool) { b->setHidden(true); });
}

void SplashCanvasViewController::flashPreview(double diameter) {
    showPreview(diameter);
    // Restarts the wait, so after several calls in quick succession the preview goes one second
    // after the last.
    if (hidePreviewTimer_) hidePreviewTimer_->invalidate();
    // The pending timer holds the screen weakly and so cannot keep a closed one alive.
    std::weak_ptr<SplashCanvasViewController> weak = selfPointer();
    hidePreviewTimer_ = foundation::RunLoop::main().after(kPreviewHideDelay, [weak] {
        if (auto me = weak.lock()) me->hidePreview();
    });
}

// ---- Zooming

std::shared_ptr<ui::View> SplashCanvasViewController::viewForZooming(ui::ScrollView& scrollView) {
    return &scrollView == scrollVw.get() ? vwSub : nullptr;
}

void SplashCanvasViewController::scrollViewDidZoom(ui::ScrollView& scrollView) {
    if (&scrollView != scrollVw.get()) return;
    vwSub->setCenter(scrollView.centredContentCenter());
}

void SplashCanvasViewController::scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View*, double scale) {
    // A scale of zero, below zero or NaN is dropped here, so pinchLineWidth gets positive values
    // only.
    if (&scrollView != scrollVw.get() || !(scale > 0)) return;
    // The new zoom changes how wide a canvas point looks, so the subclass works out the width
    // afresh.
    drawingView->setLineWidth(pinchLineWidth(scale));
}

// ---- Magnifier

void SplashCanvasViewController::showMagnifier() {
    imagMagnify->setHidden(false);
    // The finger's point is moved into vwSub's coordinates because vwSub is what gets rendered,
    // with the picture and the strokes together.
    const Point p = drawingView->convertPointTo(drawingView->currentPoint(), vwSub.get());
    const double side = magnifierSide();
    if (!(side > 0)) return;
    // The square is centred on the finger: a side of 100 around (300, 200) starts at (250, 150).
    // At scale 1 it costs one pixel per canvas point, which matters as it is rendered anew for
    // each movement.
    imagMagnify->setImage(ui::snapshot(*vwSub, {p.x - side / 2, p.y - side / 2, side, side}, 1));
}

void SplashCanvasViewController::drawingViewWillBeginDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) {
    showMagnifier();
    refreshUndoButtons();
}

void SplashCanvasViewController::drawingViewDrawingUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) {
    showMagnifier();
}

void SplashCanvasViewController::drawingViewDidEndDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) {
    imagMagnify->setHidden(true);
    // The finished stroke changes what can be undone, so the buttons are brought up to date once
    // it ends.
    refreshUndoButtons();
}

// ---- Instruction and closing

void SplashCanvasViewController::dismissInstruction() {
    auto& defaults = foundation::UserDefaults::standard();
    // Stored before the fade starts, so closing the screen halfway through still counts as having
    // seen the instruction.
    defaults.setBool(kInstructionKey, true);
    defaults.synchronize();
    ui::animate(
        kOverlayFade, [v = viewInstruction] { v->setAlpha(0); }, [v = viewInstruction](bool) { v->removeFromSuperview(); });
}

void SplashCanvasViewController::dismissController() { dismiss(true); }

void SplashCanvasViewController::answerAndClose(const std::function<void()>& answer) {
    auto keep = shared_from_this();  // the receiver may let go of the screen
    // Calling an empty function would throw, so without a receiver the screen just closes.
    if (answer) answer();
    dismiss(true);
}

}  // namespace velta
