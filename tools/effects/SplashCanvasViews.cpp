// The splash screens' shared views: the title bar, the zoomable canvas, the
// bottom panel with undo and redo, the brush-size preview, the magnifier
// and the instruction overlay.

#include <algorithm>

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

constexpr double kBarHeight = 44;
constexpr double kUndoWidth = 50;
const char* const kInterfaceFont = "CircularStd-Book";

ui::ButtonPtr barButton(const std::string& title) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    button->setTitleFont(graphics::Font(kInterfaceFont, 17));
    button->setTitleColor(Color::whiteColor());
    return button;
}

}  // namespace

void SplashCanvasViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->setBackgroundColor(Color::black());
    setView(root);
    vwContent = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->addSubview(vwContent);
    buildTopBar();
    buildCanvas();
    buildOverlays();
}

void SplashCanvasViewController::buildTopBar() {
    btnBack = barButton("Back");
    btnBack->setFrameRule([](Size) { return Rect{8, 0, 64, kBarHeight}; });
    vwContent->addSubview(btnBack);
    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setTextColor(Color::whiteColor());
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setFrameRule([](Size s) { return Rect{s.width / 2 - 80, 0, 160, kBarHeight}; });
    vwContent->addSubview(lblTitle);
    btnSave = barButton("Save");
    btnSave->setFrameRule([](Size s) { return Rect{s.width - 72, 0, 64, kBarHeight}; });
    vwContent->addSubview(btnSave);

    std::weak_ptr<SplashCanvasViewController> weak = selfPointer();
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->dismissController();
    });
    btnSave->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->saveImage();
    });
}

void SplashCanvasViewController::buildCanvas() {
    scrollVw = std::make_shared<DrawingScrollView>();
    scrollVw->setFrameRule([](Size s) {
        return Rect{0, kBarHeight, s.width, std::max(1.0, s.height - kBarHeight - kBottomPanelHeight)};
    });
    scrollVw->setBackgroundColor(Color::white(0.1));
    scrollVw->setClipsToBounds(true);
    scrollVw->setShowsHorizontalScrollIndicator(false);
    scrollVw->setShowsVerticalScrollIndicator(false);
    vwContent->addSubview(scrollVw);
    vwSub = std::make_shared<ui::View>();
    scrollVw->addSubview(vwSub);
    baseImageView = std::make_shared<SplashPictureView>();
    baseImageView->setContentMode(ui::ContentMode::ScaleToFill);
    vwSub->addSubview(baseImageView);
    drawingView = std::make_shared<SplashCanvasView>();
    drawingView->setBackgroundColor(Color::clear());
    vwSub->addSubview(drawingView);

    vwBottom = std::make_shared<ui::View>();
    vwBottom->setFrameRule([](Size s) { return Rect{0, s.height - kBottomPanelHeight, s.width, kBottomPanelHeight}; });
    vwContent->addSubview(vwBottom);
    undoButton = makeButton("Undo", [](SplashCanvasViewController& s) { s.undo(); });
    redoButton = makeButton("Redo", [](SplashCanvasViewController& s) { s.redo(); });
    undoButton->setFrameRule([](Size s) { return Rect{s.width - 2 * kUndoWidth - 16, 4, kUndoWidth, 32}; });
    redoButton->setFrameRule([](Size s) { return Rect{s.width - kUndoWidth - 8, 4, kUndoWidth, 32}; });
    for (const auto& b : {undoButton, redoButton}) b->setTitleColor(Color::white(1, 0.35), ui::StateDisabled);
}

ui::ButtonPtr SplashCanvasViewController::makeButton(const std::string& title,
                                                     std::function<void(SplashCanvasViewController&)> action) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    button->setTitleFont(graphics::Font(kInterfaceFont, 12));
    button->setTitleColor(Color::whiteColor());
    std::weak_ptr<SplashCanvasViewController> weak = selfPointer();
    button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) action(*me);
    });
    vwBottom->addSubview(button);
    return button;
}

void SplashCanvasViewController::buildOverlays() {
    const Rect root = view()->bounds();
    blurPointer = std::make_shared<ui::BlurView>(ui::BlurEffectStyle::Dark, Rect{0, 0, 160, 160});
    blurPointer->setUserInteractionEnabled(false);
    viewPointer = std::make_shared<ui::View>(Rect{0, 0, 10, 10});
    viewPointer->setBackgroundColor(Color::whiteColor());
    blurPointer->addSubview(viewPointer);
    view()->addSubview(blurPointer);

    imagMagnify = std::make_shared<ui::ImageView>(Rect{10, 100, 110, 110});
    imagMagnify->setBackgroundColor(Color::whiteColor());
    imagMagnify->setContentMode(ui::ContentMode::ScaleAspectFit);
    imagMagnify->setUserInteractionEnabled(false);
    imagMagnify->setHidden(true);
    view()->addSubview(imagMagnify);

    viewInstruction = std::make_shared<ui::View>(root);
    viewInstruction->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    viewInstruction->setBackgroundColor(Color::rgba(0, 0, 0, 0.75));
    lbl = std::make_shared<ui::Label>(Rect{30, 120, root.width() - 60, 160});
    lbl->setNumberOfLines(0);
    lbl->setTextAlignment(graphics::TextAlignment::Center);
    lbl->setTextColor(Color::whiteColor());
    lbl->setFont(graphics::Font(kInterfaceFont, 17));
    lbl->setText("Wipe with one finger.\nPinch with two fingers to zoom,\nmove with two fingers to look around.");
    viewInstruction->addSubview(lbl);
    btn = std::make_shared<ui::Button>(Rect{root.width() / 2 - 90, 320, 180, 48});
    btn->setTitleColor(Color::black());
    btn->setBackgroundColor(Color::whiteColor());
    btn->setCornerRadius(24);
    std::weak_ptr<SplashCanvasViewController> weak = selfPointer();
    btn->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->dismissInstruction();
    });
    viewInstruction->addSubview(btn);
}

}  // namespace velta
