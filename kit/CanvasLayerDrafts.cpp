/*
 * Converts between canvas views and draft records, choosing the converter by each layer's type.
 * Saving is all or nothing, while rebuilding carries on past records it cannot use.
 */
#include "kit/CanvasLayerDrafts.h"

#include "kit/FeaturedLabel.h"
#include "kit/TextLayerDrafts.h"

namespace velta {

std::optional<CanvasLayerDrafts::Records> CanvasLayerDrafts::recordsForLayers(
    const std::vector<ui::ViewPtr>& layers, const std::filesystem::path& draftFolder,
    StickerLayerDraft::Options options) {
    Records records;
    for (const auto& layer : layers) {
        if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) {
            records.arrayText.push_back(TextLayerDrafts::textFromLabel(*label));
        } else if (auto sticker = std::dynamic_pointer_cast<StickerView>(layer)) {
            auto record = StickerLayerDraft::recordForSticker(*sticker, draftFolder, options);
            // One failed sticker discards the records gathered so far, so a caller never receives
            // a partial list.
            if (!record) return std::nullopt;
            records.arraySticker.push_back(record);
        }
    }
    return records;
}

CanvasLayerDrafts::Rebuilt CanvasLayerDrafts::rebuildLayers(const std::vector<std::shared_ptr<Sticker>>& arraySticker,
                                                            const std::vector<std::shared_ptr<Text>>& arrayText,
                                                            std::string_view draftName, ui::View& canvas,
                                                            const Delegates& delegates,
                                                            StickerLayerDraft::Options options) {
    Rebuilt rebuilt;
    for (const auto& record : arraySticker) {
        // A null record takes the same path as a picture that was not found, so both add to
        // leftOut.
        auto sticker = record ? StickerLayerDraft::stickerFromRecord(*record, draftName, delegates.sticker, options)
                              : nullptr;
        if (!sticker) {
            ++rebuilt.leftOut;
            continue;
        }
        canvas.addSubview(sticker);
        StickerLayerDraft::restoreGeometry(*sticker, *record);
        rebuilt.layers.push_back(sticker);
    }
    for (const auto& record : arrayText) {
        // Unlike a null sticker, a null text is skipped without being counted.
        if (!record) continue;
        // The canvas is handed to labelFromText, so there is no addSubview here as there is for
        // stickers. Texts follow the stickers in rebuilt.layers.
        rebuilt.layers.push_back(TextLayerDrafts::labelFromText(*record, canvas, delegates.text, delegates.accessoryToolBar));
    }
    return rebuilt;
}

}  // namespace velta
