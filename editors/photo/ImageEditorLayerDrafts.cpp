// The photo editor's layers in its drafts: text and sticker layers go
// through the shared canvas layer records (a sticker whose picture is not
// an unchanged pack file gets a copy of its own in the draft's folder, so
// a custom sticker survives the removal of its file); the quick caption is
// kept as its text and height.

#include "editors/photo/ImageEditorViewController.h"
#include "kit/CanvasLayerDrafts.h"
#include "kit/FeaturedLabel.h"
#include "kit/QuickCaption.h"
#include "kit/StickerView.h"
#include "model/ImageEditor.h"
#include "platform/foundation/Log.h"

namespace velta {

bool ImageEditorViewController::saveLayersToDraft(const std::filesystem::path& folder, ImageEditor& editor) {
    auto records = CanvasLayerDrafts::recordsForLayers(arrayStickers, folder);
    if (!records) return false;
    editor.arrayText = std::move(records->arrayText);
    editor.arraySticker = std::move(records->arraySticker);
    if (textFieldMeme && textFieldMeme->superview() == viewMain.get()) {
        editor.strMemeText = textFieldMeme->text();
        editor.memeY = textFieldMeme->frame().origin.y;
    }
    return true;
}

void ImageEditorViewController::restoreLayersFromDraft() {
    const auto& editor = *draft->draftImage;
    CanvasLayerDrafts::Delegates delegates{std::static_pointer_cast<StickerViewDelegate>(self()),
                                           std::static_pointer_cast<FeaturedLabelDelegate>(self()), accessoryBar()};
    auto rebuilt = CanvasLayerDrafts::rebuildLayers(editor.arraySticker, editor.arrayText, draft->draftName.value_or(""),
                                                    *viewMain, delegates);
    arrayStickers = std::move(rebuilt.layers);
    if (rebuilt.leftOut)
        foundation::logLine("photo editor: " + std::to_string(rebuilt.leftOut) + " stickers of the draft were not found");
    if (editor.strMemeText && !editor.strMemeText->empty())
        QuickCaption::restore(textFieldMeme, *viewMain, *editor.strMemeText, editor.memeY);
    manageFrontViewsOfMainView();
}

}  // namespace velta
