#pragma once
// Saving a canvas's layers into a draft's two lists and rebuilding them,
// for every editor alike: text layers through TextLayerDrafts, sticker
// layers through StickerLayerDraft.
//
// Saving walks the layers in the editor's order; a text gives a `Text`
// record, a sticker a `Sticker` record (writing its picture into the draft
// folder when the draft needs its own copy); other views are skipped. When
// a sticker's picture cannot be written nothing is returned, so the editor
// reports its save as failed.
//
// Rebuilding adds the stickers first and then the texts, each list in its
// order, to the canvas with their handles hidden; a sticker whose picture
// cannot be found is left out and counted.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/FeaturedLabelDelegate.h"
#include "kit/StickerLayerDraft.h"
#include "model/Sticker.h"
#include "model/Text.h"
#include "platform/ui/View.h"

namespace velta {

class CanvasLayerDrafts {
public:
    struct Records {
        std::vector<std::shared_ptr<Text>> arrayText;
        std::vector<std::shared_ptr<Sticker>> arraySticker;
    };
    static std::optional<Records> recordsForLayers(const std::vector<ui::ViewPtr>& layers,
                                                   const std::filesystem::path& draftFolder,
                                                   StickerLayerDraft::Options options = {});

    struct Delegates {
        std::weak_ptr<StickerViewDelegate> sticker;
        std::weak_ptr<FeaturedLabelDelegate> text;
        ui::ViewPtr accessoryToolBar;  // above the keyboard while a text is edited
    };
    struct Rebuilt {
        std::vector<ui::ViewPtr> layers;  // on the canvas, in the order added
        size_t leftOut = 0;               // stickers whose picture was not found
    };
    static Rebuilt rebuildLayers(const std::vector<std::shared_ptr<Sticker>>& arraySticker,
                                 const std::vector<std::shared_ptr<Text>>& arrayText, std::string_view draftName,
                                 ui::View& canvas, const Delegates& delegates, StickerLayerDraft::Options options = {});
};

}  // namespace velta
