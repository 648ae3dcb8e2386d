// The video editor's watermark: the button on the canvas that shows the
// chosen watermark in the canvas's bottom-right corner (and, while none is
// chosen, a small "Watermark" label there to find it by), the panel it
// opens with Cancel and Done over the picker's rows, and the button kept
// in front of the canvas's other views.

#include "editors/video/VideoEditorViewController.h"
#include "platform/foundation/Device.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

constexpr foundation::Size kFindMeSize{84, 26};

}  // namespace

ui::ButtonPtr titleButton(const std::string& title, Rect frame);

// ---- Building

void VideoEditorViewController::buildWatermarkPanel() {
    double width = view()->bounds().width();
    viewWatermark = std::make_shared<ui::View>(Rect{0, 0, width, kPanelHeight});
    viewWatermark->setBackgroundColor(Color::rgba(0.08, 0.08, 0.09, 1));
    viewWatermark->setAccessibilityLabel("Watermark panel");
    btnCancelWatermark = titleButton("Cancel", {8, 4, 70, 36});
    btnDoneWatermark = titleButton("Done", {width - 78, 4, 70, 36});
    btnDoneWatermark->setAccessibilityLabel("Watermark Done");
    btnCancelWatermark->setAccessibilityLabel("Watermark Cancel");
    for (const auto& button : {btnCancelWatermark, btnDoneWatermark}) {
        viewWatermark->addSubview(button);
        onTap(button, &VideoEditorViewController::doneWatermarkClick);
    }
    viewWatermark->addSubview(makeWatermarkStrip({0, 48, width, kCellHeight}));
    panels_.add(viewWatermark, kPanelHeight);

    btnWaterMark = std::make_shared<ui::Button>();
    btnWaterMark->setAccessibilityLabel("Watermark");
    // It keeps to the corner when the canvas changes its shape.
    btnWaterMark->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleTopMargin);
    viewMain->addSubview(btnWaterMark);
    onTap(btnWaterMark, &VideoEditorViewController::watermarkClick);
}

void VideoEditorViewController::viewWatermarkSetup() {
    auto book = graphics::Font("CircularStd-Book", 17);
    btnDoneWatermark->setTitleFont(book);
    btnCancelWatermark->setTitleFont(book);
    parkPanel(viewWatermark);
    resetWatermarkRows();
    selectWatermark(0);
}

// ---- The panel

void VideoEditorViewController::watermarkClick() {
    if (isPanelShown(viewWatermark)) return;
    hideAllOption();
    setControlHidden(true);
    changeTitleTo("Watermark");
    showOptionViewWithAnimation(viewWatermark, viewBottom);
}

void VideoEditorViewController::doneWatermarkClick() {
    if (!isPanelShown(viewWatermark)) return;
    setControlHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewBottom, viewWatermark);
}

// ---- The button on the canvas

void VideoEditorViewController::showWatermark(const graphics::ImagePtr& picture) {
    auto& button = *btnWaterMark;
    Rect canvas = viewMain->bounds();
    button.setImage(picture);
    bool shown = picture && picture->size().width > 0 && picture->size().height > 0;
    button.setTitle(shown ? "" : "Watermark");
    button.setTitleFont(graphics::Font("CircularStd-Book", 12));
    button.setTitleColor(Color::whiteColor());
    button.setBackgroundColor(shown ? Color::clear() : Color::rgba(0, 0, 0, 0.35));
    button.setBorderWidth(shown ? 0 : 1);
    button.setBorderColor(Color::white(1, 0.6));
    button.setCornerRadius(shown ? 0 : kFindMeSize.height / 2);
    button.setFrame(cornerFrame(canvas.size, shown ? picture->size() : kFindMeSize));
    manageFrontViewsOfVideo();
}

}  // namespace velta
