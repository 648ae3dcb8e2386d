// The video editor's meme caption (one plain text field across the canvas,
// dragged up and down, never past the canvas's edges) and its layers in
// the draft: texts and stickers through the shared canvas layer records,
// the caption as its text and the top of its frame. A reopened draft brings
// all of them back, the caption kept on the canvas.

#include <algorithm>

#include "editors/video/VideoEditorViewController.h"
#include "kit/CanvasLayerDrafts.h"
#include "kit/StickerView.h"
#include "model/VideoEditor.h"
#include "platform/foundation/Log.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

constexpr double kCaptionHeight = 30;
constexpr double kCaptionInset = 8;

}  // namespace

// ---- The caption

void VideoEditorViewController::memeSetup() {
    auto field = std::make_shared<ui::TextField>();
    textFieldMeme = field;
    resetMemeField();
    field->setAutoresizingMask(ui::FlexibleWidth);
    field->setTintColor(Color::whiteColor());
    field->setTextColor(Color::whiteColor());
    field->setTextAlignment(graphics::TextAlignment::Center);
    field->setBackgroundColor(Color::rgba(0, 0, 0, 0.8));
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setAccessibilityLabel("Caption");
    field->setLeftView(std::make_shared<ui::View>(Rect{0, 0, kCaptionInset, kCaptionHeight}));
    field->setRightView(std::make_shared<ui::View>(Rect{0, 0, kCaptionInset, kCaptionHeight}));
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setRightViewMode(ui::TextFieldViewMode::Always);
    field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self()));
    std::weak_ptr<VideoEditorViewController> weak = self();
    field->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->memeMove(g);
    }));
}

void VideoEditorViewController::resetMemeField() {
    Rect canvas = viewMain->bounds();
    textFieldMeme->setFrame({0, canvas.height() / 2 - kCaptionHeight, canvas.width(), kCaptionHeight});
}

bool VideoEditorViewController::isMemeShown() const {
    return textFieldMeme && textFieldMeme->superview() == viewMain.get();
}

void VideoEditorViewController::addMemeToVideo() {
    if (isMemeShown()) {
        textFieldMeme->becomeFirstResponder();
        return;
    }
    textFieldMeme->setText("");
    resetMemeField();
    viewMain->addSubview(textFieldMeme);
    manageFrontViewsOfVideo();
    textFieldMeme->becomeFirstResponder();
}

void VideoEditorViewController::memeMove(ui::GestureRecognizer& gesture) {
    auto& pan = static_cast<ui::PanGestureRecognizer&>(gesture);
    auto centre = textFieldMeme->center();
    textFieldMeme->setCenter({centre.x, centre.y + pan.translationIn(viewMain.get()).y});
    rearrangeMeme();
    pan.setTranslation({0, 0}, viewMain.get());
}

void VideoEditorViewController::rearrangeMeme() {
    if (!textFieldMeme) return;
    double half = textFieldMeme->bounds().height() / 2;
    double y = std::clamp(textFieldMeme->center().y, half, std::max(half, viewMain->bounds().height() - half));
    textFieldMeme->setCenter({textFieldMeme->center().x, y});
}

bool VideoEditorViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == textFieldMeme.get() && field.text().empty()) field.removeFromSuperview();
    setControlHidden(false);
    field.resignFirstResponder();
    return true;
}

// ---- Layers in the draft

bool VideoEditorViewController::saveLayersToDraft(const std::filesystem::path& folder, VideoEditor& editor) {
    auto records = CanvasLayerDrafts::recordsForLayers(arrayStickers, folder);
    if (!records) return false;
    editor.arrayText = std::move(records->arrayText);
    editor.arraySticker = std::move(records->arraySticker);
    if (isMemeShown()) {
        editor.strMemeText = textFieldMeme->text();
        editor.memeY = textFieldMeme->frame().origin.y;
    }
    return true;
}

void VideoEditorViewController::restoreLayersFromDraft() {
    const auto& editor = *draft->draftVideo;
    CanvasLayerDrafts::Delegates delegates{std::static_pointer_cast<StickerViewDelegate>(self()),
                                           std::static_pointer_cast<FeaturedLabelDelegate>(self()), accessoryBar()};
    auto rebuilt = CanvasLayerDrafts::rebuildLayers(editor.arraySticker, editor.arrayText,
                                                    draft->draftName.value_or(""), *viewMain, delegates);
    arrayStickers = std::move(rebuilt.layers);
    if (rebuilt.leftOut)
        logLayerLine(std::to_string(rebuilt.leftOut) + " stickers of the draft were not found and are left out");
    double width = viewMain->bounds().width();
    for (const auto& layer : arrayStickers)
        if (auto sticker = std::dynamic_pointer_cast<StickerView>(layer))
            sticker->setMinimumStickerSize(width * sliderStickerSize->minimumValue());
    if (editor.strMemeText && !editor.strMemeText->empty()) {
        textFieldMeme->setText(*editor.strMemeText);
        Rect frame = textFieldMeme->frame();
        textFieldMeme->setFrame({frame.origin.x, editor.memeY, frame.width(), frame.height()});
        viewMain->addSubview(textFieldMeme);
        rearrangeMeme();
    }
    manageFrontViewsOfVideo();
}

}  // namespace velta
