// The video editor's meme caption (one plain text field across the canvas,
// dragged up and down, never past the canvas's edges) and its layers in
// the draft: texts and stickers through the shared canvas layer records,
// the caption as its text and the top of its frame. A reopened draft brings
// all of them back, the caption kept on the canvas.

#include "editors/video/VideoEditorViewController.h"
#include "kit/CanvasLayerDrafts.h"
#include "kit/QuickCaption.h"
#include "kit/StickerView.h"
#include "model/VideoEditor.h"

namespace velta {

// ---- The caption (the kit's quick caption)

void VideoEditorViewController::memeSetup() {
    std::weak_ptr<VideoEditorViewController> weak = self();
    textFieldMeme = QuickCaption::makeField(std::static_pointer_cast<ui::TextFieldDelegate>(self()),
                                            [weak](ui::GestureRecognizer& g) {
                                                if (auto me = weak.lock()) me->memeMove(g);
                                            });
    resetMemeField();
}

void VideoEditorViewController::resetMemeField() { QuickCaption::reset(*textFieldMeme, *viewMain); }

bool VideoEditorViewController::isMemeShown() const { return QuickCaption::isShown(textFieldMeme, *viewMain); }

void VideoEditorViewController::addMemeToVideo() {
    QuickCaption::show(textFieldMeme, *viewMain, [this] { manageFrontViewsOfVideo(); });
}

void VideoEditorViewController::memeMove(ui::GestureRecognizer& gesture) {
    QuickCaption::move(*textFieldMeme, gesture, *viewMain);
}

void VideoEditorViewController::rearrangeMeme() {
    if (textFieldMeme) QuickCaption::keepOnCanvas(*textFieldMeme, *viewMain);
}

bool VideoEditorViewController::textFieldShouldReturn(ui::TextField& field) {
    setControlHidden(false);
    if (&field == textFieldMeme.get()) QuickCaption::returned(field);
    else field.resignFirstResponder();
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
    if (editor.strMemeText && !editor.strMemeText->empty())
        QuickCaption::restore(textFieldMeme, *viewMain, *editor.strMemeText, editor.memeY);
    manageFrontViewsOfVideo();
}

}  // namespace velta
