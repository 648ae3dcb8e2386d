// The drawing screen: life cycle, geometry, modes, the brush stamp, the
// brush-size preview, zooming, the magnifier and saving.

#include "kit/DrawingViewController.h"

#include <cmath>
#include <cstdio>

#include "app/AppPictures.h"
#include "app/ColorPalette.h"
#include "kit/BlendCanvasViewController.h"
#include "kit/DrawingScreenGeometry.h"
#include "kit/DrawingScrollView.h"
#include "kit/DrawingUndoButtons.h"
#include "kit/InkleDrawingView.h"
#include "kit/PictureOperations.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCrop.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ViewRenderer.h"

namespace velta {

// Runs the drawing screen once its views exist: sets up the controls, fits the picture into the
// scroll view and turns button, slider and touch events into settings on the drawing view. Setup
// follows the life cycle: viewDidLoad fills the strips and wires the buttons, viewWillAppear sizes
// the content and enters line mode, and the first viewDidAppear does the geometry, which needs
// final frames. Line width runs through nearly everything here: the size slider holds a width as
// seen on screen, and it is divided by the zoom before it reaches the drawing view. Saving
// snapshots the drawing view, cuts it to the drawn box, hands it to the delegate and closes.
VELTA_REGISTER_SCREEN("Nib", "DrawingViewController", DrawingViewController);

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

constexpr double kOverlayFade = 0.3;
constexpr double kPointerFade = 0.25;
constexpr double kPointerHideDelay = 1;
// Line and glow share the pen tool; the glow colour is what separates them, clear for line and the
// chosen colour for glow.
constexpr int kDrawToolPen = 1, kDrawToolPattern = 2, kDrawToolEraser = 9;
const char* const kInterfaceFont = "CircularStd-Book";

Color darkGrey() { return Color::white(0.2); }

}  // namespace

DrawingViewController::DrawingViewController() = default;

// The timer's callback holds only a weak reference, so it can't keep the screen alive;
// invalidating it drops a hide that is still pending when the screen goes.
DrawingViewController::~DrawingViewController() {
    if (hideCursorTimer_) hideCursorTimer_->invalidate();
}

graphics::ImagePtr DrawingViewController::samplePicture() {
    return BlendCanvasViewController::samplePhoto({1200, 800}, 1);
}

// ---- Life cycle

void DrawingViewController::viewDidLoad() {
    // layoutDrawingArea reads originalImage without a check and fits the zoom to its size, so a
    // missing or empty picture has to be replaced before that.
    if (!originalImage || originalImage->size().width <= 0 || originalImage->size().height <= 0)
        originalImage = samplePicture();

    btnSave->setTitleFont(graphics::Font(kInterfaceFont, 17));
    lblTitle->setFont(graphics::Font(kInterfaceFont, 21));
    lblTitle->setText("Draw");
    btn->setTitle("Let me try !");

    auto self = std::static_pointer_cast<DrawingViewController>(shared_from_this());
    // The colours must be in place before reloadData, because numberOfItems and cellForItem answer
    // from arrColor. The brush names below are filled before their strip reloads for the same
    // reason.
    arrColor = ColorPalette::getAllColor();
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    cv->reloadData();
    selectedBrush = ui::IndexPath::forItem(0, 0);
    arrayBrushImages.clear();
    // Names run from BrushType1 to BrushType19 while strip rows start at 0, so row 4 shows
    // BrushType5.
    for (int i = 1; i <= kBrushCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "BrushType%d", i);
        arrayBrushImages.emplace_back(name);
    }
    cvBrush->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    cvBrush->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    cvBrush->reloadData();

    // One finger draws; two fingers pan and pinch.
    sv->setPanRequiresTwoFingers(true);
    sv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    // The screen owns the button and the button owns this callback, so a strong capture would be a
    // cycle that keeps the screen from being freed.
    btnBack->addTarget(ui::TouchUpInside, [w = std::weak_ptr<DrawingViewController>(self)](ui::Control&, ui::ControlEvent) {
        if (auto me = w.lock()) me->dismiss();
    });
    btnSave->addTarget(ui::TouchUpInside, [w = std::weak_ptr<DrawingViewController>(self)](ui::Control&, ui::ControlEvent) {
        if (auto me = w.lock()) me->SaveImage();
    });

    hideCursor();
    // The overlay is built on every load but joins the view tree only until dismissInstruction has
    // stored this key.
    if (!foundation::UserDefaults::standard().boolForKey(kInstructionKey)) {
        viewInstruction->setAlpha(0);
        view()->addSubview(viewInstruction);
        ui::animate(kOverlayFade, [v = viewInstruction] { v->setAlpha(1); });
    }
    const double top = foundation::Device::current().safeAreaInsets.top;
    lbl->setFrame({lbl->frame().origin.x, lbl->frame().origin.y + top, lbl->frame().width(), lbl->frame().height()});
}

void DrawingViewController::viewWillAppear(bool) {
    sys::Application::shared().setStatusBarStyle(sys::StatusBarStyle::LightContent, true);
    const auto insets = foundation::Device::current().safeAreaInsets;
    const Rect root = view()->bounds();
    // Keeps the content inside the safe area: a root 800 high with insets of 44 and 34 gives a
    // content height of 722, starting at y 44.
    vwContent->setFrame({0, insets.top, root.width(), root.height() - insets.top - insets.bottom});
    // The loop below takes each corner radius from the button's bounds, so the frame rules have to
    // run first; a 44 point button then gets radius 22 and is round.
    vwContent->layoutIfNeeded();
    for (const auto& b : {btnLine, btnGlow, btnErase, btnBrush}) {
        b->setBorderWidth(2);
        b->setCornerRadius(b->bounds().width() / 2);
        b->setClipsToBounds(true);
        b->setBorderColor(b == btnLine ? Color::whiteColor() : darkGrey());
    }
    // Each appearance starts again in line mode, whichever mode was active before.
    drawModeLineClick();
}

void DrawingViewController::viewDidAppear(bool) {
    // Appearing again, for example after another screen covered this one, must not reset the zoom,
    // slider and tool that the user has set since.
    if (laidOut_) return;
    laidOut_ = true;
    layoutDrawingArea();
}

// Fits the picture and the drawing view into the scroll area and derives the zoom limits, the
// slider range and the first line width from that fit. The order matters: frames first, then zoom,
// then slider, then line width, as each step reads the one before.
void DrawingViewController::layoutDrawingArea() {
    const Size picture = originalImage->size();
    // Gives sv its final frame, which contentLayout needs below.
    view()->layoutIfNeeded();
    sv->setContentSize(picture);
    drawingView->setFrame({{0, 0}, picture});
    drawingView->setDelegate(std::static_pointer_cast<InkleDrawingViewDelegate>(
        std::static_pointer_cast<DrawingViewController>(shared_from_this())));
    drawingView->setDrawTool(kDrawToolPen);
    drawingView->setGloColor(Color::clear());
    drawingView->setLineColor(chosenColor());
    drawingView->setLineWidth(slider->value() / zoomScale());
    drawingView->setDrawMode(1);
    refreshUndoButtons();
    baseImageView->setImage(originalImage);
    sv->setMaximumZoomScale(kMaximumZoomScale);

    // Replaces the provisional content size and drawing frame set above with the fitted ones.
    const auto layout = drawingscreen::contentLayout(picture, sv->frame().size);
    vwSub->setFrame({{0, 0}, layout.contentSize});
    baseImageView->setFrame(layout.pictureFrame);
    // Must be the same frame as the photo's, or strokes would be shifted or scaled against the
    // picture.
    drawingView->setFrame(layout.pictureFrame);
    sv->setContentSize(layout.contentSize);
    sv->setMinimumZoomScale(layout.zoomScale);
    sv->setZoomScale(layout.zoomScale);

    // Read only after the minimum zoom is set, since the range depends on it.
    const auto range = drawingscreen::sizeSliderRange(sv->minimumZoomScale());
    slider->setMinimumValue(range.minimum);
    slider->setMaximumValue(range.maximum);
    slider->setValue(range.value);
    // Set again because both the slider value and the zoom have changed since the first call. A
    // slider value of 14 at zoom 0.5 gives a line width of 28, which shows as 14 on screen.
    drawingView->setLineWidth(slider->value() / zoomScale());

    const double width = drawingView->lineWidth();
    viewPointer->setFrame({0, 0, width, width});
    viewPointer->setCenter({view()->bounds().midX(), view()->bounds().midY()});
    viewPointer->setCornerRadius(width / 2);
    showCursor(slider->value());
    // Leaves a single pending hide, so an older timer can't cut the opening preview short.
    if (hideCursorTimer_) hideCursorTimer_->invalidate();
    hideCursorTimer_ = foundation::RunLoop::main().after(kPointerHideDelay, [w = std::weak_ptr<DrawingViewController>(
                                                                                 std::static_pointer_cast<DrawingViewController>(shared_from_this()))] {
        if (auto me = w.lock()) me->hideCursor();
    });
}

// Callers divide by this, so a missing scroll view or a zoom of 0 or less counts as 1.
double DrawingViewController::zoomScale() const {
    const double zoom = sv ? sv->zoomScale() : 1;
    return zoom > 0 ? zoom : 1;
}

// No selection and negative rows both fall to row 0; a row past the end, or an empty palette,
// gives white.
Color DrawingViewController::chosenColor() const {
    const size_t row = selectedIndex ? static_cast<size_t>(std::max(0, selectedIndex->row())) : 0;
    if (row < arrColor.size()) return arrColor[row];
    return Color::whiteColor();
}

// ---- Modes

void DrawingViewController::chooseMode(const ui::ButtonPtr& chosen, bool brushPanel) {
    for (const auto& b : {btnLine, btnGlow, btnErase, btnBrush}) {
        b->setBorderWidth(2);
        b->setBorderColor(b == chosen ? Color::whiteColor() : darkGrey());
    }
    cv->setHidden(brushPanel);
    stackSize->setHidden(brushPanel);
    cvBrush->setHidden(!brushPanel);
    stackCustom->setHidden(!brushPanel);
}

// Sets width, colour and alpha again because the other modes change them: brush mode leaves a
// width of 200 and its own opacity, glow leaves a white line.
void DrawingViewController::drawModeLineClick() {
    drawingView->setDrawTool(kDrawToolPen);
    drawingView->setLineWidth(slider->value() / zoomScale());
    drawingView->setLineColor(chosenColor());
    drawingView->setGloColor(Color::clear());
    drawingView->setLineAlpha(1);
    chooseMode(btnLine, false);
}

// The stroke itself is white and the chosen colour goes into the glow around it. A glow colour
// that isn't clear is also how didSelectItem knows to stay in glow mode.
void DrawingViewController::drawModeGlowClick() {
    drawingView->setDrawTool(kDrawToolPen);
    drawingView->setLineWidth(slider->value() / zoomScale());
    drawingView->setGloColor(chosenColor());
    drawingView->setLineColor(Color::whiteColor());
    drawingView->setLineAlpha(1);
    chooseMode(btnGlow, false);
}

// Leaves line and glow colours as they were, so picking a colour while erasing returns to
// whichever pen mode was used last.
void DrawingViewController::drawModeEraseClick() {
    drawingView->setDrawTool(kDrawToolEraser);
    drawingView->setLineWidth(slider->value() / zoomScale());
    chooseMode(btnErase, false);
}

void DrawingViewController::drawModeBrushClick() {
    drawingView->setDrawTool(kDrawToolPattern);
    drawingView->setLineWidth(kBrushModeLineWidth);
    drawingView->setLineAlpha(sliderAlpha->value());
    chooseMode(btnBrush, true);
    // Acts as a tap on the current brush, which makes its stamp and redraws the strip, so the
    // pattern tool has an image even if no brush was ever tapped.
    didSelectItem(*cvBrush, selectedBrush);
}

// ---- Undo, redo

void DrawingViewController::undo() { drawingundo::undo(*drawingView, *undoButton, *reduButton); }

void DrawingViewController::redo() { drawingundo::redo(*drawingView, *undoButton, *reduButton); }

void DrawingViewController::refreshUndoButtons() { drawingundo::refresh(*drawingView, *undoButton, *reduButton); }

// ---- Sliders and the brush stamp

void DrawingViewController::widthChange(double value, ui::TouchPhase phase) {
    switch (phase) {
    case ui::TouchPhase::Began: showCursor(value); break;
    case ui::TouchPhase::Moved:
        drawingView->setLineWidth(value / zoomScale());
        changePointer(value);
        break;
    case ui::TouchPhase::Ended: hideCursor(); break;
    default: break;
    }
}

void DrawingViewController::spacingChange(double value) { drawingView->setLineSpacing(value); }

// Rebuilds the stamp from the selected brush, the size slider and the opacity slider; runs when
// any of these changes and on entering brush mode. Each early return leaves the previous stamp in
// use.
void DrawingViewController::setBrushImage() {
    const size_t row = static_cast<size_t>(std::max(0, selectedBrush.row()));
    if (row >= arrayBrushImages.size()) return;
    auto picture = AppPictures::named(arrayBrushImages[row], 1);
    if (!picture) return;  // no stamp to make: the pattern brush keeps what it has
    // Sliders whose range would give no positive scale make no stamp.
    const double scale = drawingscreen::brushStampScale(static_cast<float>(sliderSize->minimumValue()),
                                                        static_cast<float>(sliderSize->maximumValue()),
                                                        static_cast<float>(sliderSize->value()));
    // Written as a negated test so that a NaN scale is rejected too.
    if (!(scale > 0)) return;
    auto stamp = picture->normalizedOrientation();
    stamp->setScale(scale);
    drawingView->setBrushImage(PictureOperations::imageByApplyingAlpha(*stamp, sliderAlpha->value()));
}

// ---- Brush-size preview

void DrawingViewController::showCursor(double size) {
    changePointer(size);
    blurPointer->setAlpha(0);
    ui::animate(kPointerFade, [b = blurPointer] { b->setAlpha(1); });
}

void DrawingViewController::changePointer(double size) {
    // The backing square leaves 20 points around the dot but is never under 160: a size of 14
    // gives 160, a size of 150 gives 190. The dot is centred at half that side.
    const double side = std::max(160.0, size + 40);
    blurPointer->setBounds({0, 0, side, side});
    blurPointer->setCenter({view()->bounds().midX(), view()->bounds().midY()});
    blurPointer->setHidden(false);
    viewPointer->setHidden(false);
    viewPointer->setFrame({0, 0, size, size});
    viewPointer->setCenter({side / 2, side / 2});
    viewPointer->setCornerRadius(size / 2);
}

// Fades the preview almost out and only then hides it; changePointer unhides it for the next use.
void DrawingViewController::hideCursor() {
    blurPointer->setAlpha(1);
    ui::animate(
        kPointerFade, [b = blurPointer] { b->setAlpha(0.01); },
        [b = blurPointer](bool) { b->setHidden(true); });
}

// ---- Instruction and closing

void DrawingViewController::dismissInstruction() {
    auto& defaults = foundation::UserDefaults::standard();
    // Stored before the fade starts, so the overlay stays away on later loads even if the
    // animation is never finished.
    defaults.setBool(kInstructionKey, true);
    defaults.synchronize();
    viewInstruction->setAlpha(1);
    ui::animate(
        kOverlayFade, [v = viewInstruction] { v->setAlpha(0); },
        [v = viewInstruction](bool) { v->removeFromSuperview(); });
}

void DrawingViewController::dismiss() { ui::ViewController::dismiss(true); }

// ---- Zooming

std::shared_ptr<ui::View> DrawingViewController::viewForZooming(ui::ScrollView& scrollView) {
    return &scrollView == sv.get() ? vwSub : nullptr;
}

void DrawingViewController::scrollViewDidZoom(ui::ScrollView& scrollView) {
    if (&scrollView != sv.get()) return;
    char line[48];
    std::snprintf(line, sizeof line, "%f", scrollView.zoomScale());
    foundation::logLine(line);
    if (scrollView.subviews().empty()) return;
    // Recentres the content at every zoom step, since its size against the scroll area changes
    // with the zoom.
    scrollView.subviews().front()->setCenter(scrollView.centredContentCenter());
}

void DrawingViewController::scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View*, double scale) {
    if (&scrollView != sv.get()) return;
    scrollView.setAccessibilityValue("0");
    // Keeps the stroke's on-screen width steady across zooms: with the slider at 14, ending at
    // zoom 2 sets 7. A scale of 0 would divide by zero and is skipped.
    if (scale > 0) drawingView->setLineWidth(slider->value() / scale);
}

// ---- Magnifier

void DrawingViewController::showMagnifier() {
    imagMagnify->setHidden(false);
    // The touch point is in the drawing view's coordinates, but the snapshot is taken from vwSub,
    // which holds the photo as well.
    const Point p = drawingView->convertPointTo(drawingView->currentPoint(), vwSub.get());
    const double v = slider->value();
    imagMagnify->setImage(captureViewWithFrame(*vwSub, {p.x - 2 * v, p.y - 2 * v, 4 * v, 4 * v}));
}

void DrawingViewController::drawingViewWillBeginDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) {
    showMagnifier();
    refreshUndoButtons();
}

void DrawingViewController::drawingViewDrawingUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) {
    showMagnifier();
}

void DrawingViewController::drawingViewDidEndDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) {
    imagMagnify->setHidden(true);
    refreshUndoButtons();
}

// ---- Saving

graphics::ImagePtr DrawingViewController::captureView(const ui::View& view) { return ui::snapshot(view, 1); }

graphics::ImagePtr DrawingViewController::captureViewWithFrame(const ui::View& view, const Rect& frame) {
    return ui::snapshot(view, frame, 1);
}

Rect DrawingViewController::cropRectForImage(const graphics::ImagePtr& image) {
    if (!image) return {};
    return drawingscreen::drawnPixelBox(*image);
}

void DrawingViewController::SaveImage() {
    auto self = shared_from_this();  // closing may release the screen
    // Captured at scale 1, so a pixel of the capture is a point of the drawing view and the box
    // can be set against the capture's size.
    if (auto capture = captureView(*drawingView)) {
        const Rect box = cropRectForImage(capture);
        // Nothing drawn: no box, no picture, and nothing is delivered.
        auto cut = graphics::ImageCrop::crop(capture, box, 0);
        // The delegate is held weakly and may be gone by now; the screen closes either way.
        auto receiver = delegate.lock();
        if (cut && receiver) {
            const Size cutPixels{double(cut->pixelWidth()), double(cut->pixelHeight())};
            receiver->imageWithDrawing(cut, drawingscreen::relativeRect(box, capture->size(), cutPixels));
        }
    }
    dismiss();
}

}  // namespace velta
