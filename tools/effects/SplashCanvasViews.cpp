// The splash screens' shared views: the title bar, the zoomable canvas, the
// bottom panel with undo and redo, the brush-size preview, the magnifier
// and the instruction overlay.

#include <algorithm>

#include "kit/DrawingScreenViews.h"
#include "kit/DrawingScrollView.h"
#include "tools/effects/SplashCanvasView.h"
#include "tools/effects/SplashPictureView.h"
#include "tools/effects/SplashCanvasViewController.h"
#include "platform/ui/Window.h"

namespace velta {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

constexpr double kUndoWidth = 50;
const char* const kSplashFont = "CircularStd-Book";

}  // namespace

// The order matters: buildTopBar and buildCanvas add to vwContent, so it is taken from the screen
// first, and buildOverlays works on view(), which setView has to supply before it runs.
void SplashCanvasViewController::loadView() {
    auto screen = drawingviews::makeScreen();
    setView(screen.root);
    vwContent = screen.content;
    buildTopBar();
    buildCanvas();
    buildOverlays();
}

void SplashCanvasViewController::buildTopBar() {
    auto bar = drawingviews::addTopBar(*vwContent);
    btnBack = bar.back;
    lblTitle = bar.title;
    btnSave = bar.save;
    btnSave->setTitleFont(graphics::Font(kSplashFont, 17));

    // The handlers hold the controller weakly. The controller keeps these buttons in its fields,
    // so a strong capture would make a cycle that keeps both alive after the screen is gone.
    std::weak_ptr<SplashCanvasViewController> weak = selfPointer();
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->dismissController();
    });
    btnSave->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->saveImage();
    });
}

void SplashCanvasViewController::buildCanvas() {
    baseImageView = std::make_shared<SplashPictureView>();
    drawingView = std::make_shared<SplashCanvasView>();
    // The picture view and the drawing view are handed over together as the canvas's two layers.
    // The panel height passed here is the same constant that sizes vwBottom below, so the two must
    // change together.
    auto canvas = drawingviews::addCanvas(*vwContent, kBottomPanelHeight, baseImageView, drawingView);
    scrollVw = canvas.scroll;
    vwSub = canvas.content;

    vwBottom = std::make_shared<ui::View>();
    // Computed from the size passed in, so the panel stays at the bottom edge at full width. This
    // view has to exist before makeButton runs, which adds its button to it.
    vwBottom->setFrameRule([](Size s) { return Rect{0, s.height - kBottomPanelHeight, s.width, kBottomPanelHeight}; });
    vwContent->addSubview(vwBottom);
    undoButton = makeButton("Undo", [](SplashCanvasViewController& s) { s.undo(); });
    redoButton = makeButton("Redo", [](SplashCanvasViewController& s) { s.redo(); });
    // Counted from the right edge. In a panel 320 wide Undo starts at 320 - 100 - 16 = 204 and
    // ends at 254, and Redo runs from 262 to 312, which leaves 8 points between them and 8 at the
    // edge.
    undoButton->setFrameRule([](Size s) { return Rect{s.width - 2 * kUndoWidth - 16, 4, kUndoWidth, 32}; });
    redoButton->setFrameRule([](Size s) { return Rect{s.width - kUndoWidth - 8, 4, kUndoWidth, 32}; });
    for (const auto& b : {undoButton, redoButton}) b->setTitleColor(Color::white(1, 0.35), ui::StateDisabled);
}

// Makes a panel button whose action receives the controller as an argument. The action therefore
// needs no capture of its own, and the weak pointer is locked in one place; a tap after the
// controller is gone does nothing.
ui::ButtonPtr SplashCanvasViewController::makeButton(const std::string& title,
                                                     std::function<void(SplashCanvasViewController&)> action) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    button->setTitleFont(graphics::Font(kSplashFont, 12));
    button->setTitleColor(Color::whiteColor());
    std::weak_ptr<SplashCanvasViewController> weak = selfPointer();
    button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) action(*me);
    });
    vwBottom->addSubview(button);
    return button;
}

void SplashCanvasViewController::buildOverlays() {
    // The overlays are placed on the root view instead of vwContent, so they are not bound to the
    // content area's coordinates.
    auto preview = drawingviews::addSizePreview(*view());
    blurPointer = preview.blur;
    viewPointer = preview.dot;
    imagMagnify = drawingviews::addMagnifier(*view());
    std::weak_ptr<SplashCanvasViewController> weak = selfPointer();
    auto instruction = drawingviews::makeInstruction(
        view()->bounds(),
        "Wipe with one finger.\nPinch with two fingers to zoom,\nmove with two fingers to look around.",
        [weak] {
            if (auto me = weak.lock()) me->dismissInstruction();
        });
    viewInstruction = instruction.overlay;
    lbl = instruction.label;
    btn = instruction.button;
}

}  // namespace velta
