// The video collage's text panel and its layers' life in the project
// draft: set-up (the sticker panel first, so restored stickers lie below
// restored texts), the layers of a reopened draft, and their records when
// the draft is written.

#include "editors/videocollage/VideoCollageLayers.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "model/Collage.h"

namespace velta {

void VideoCollageLayers::setup() {
    buildStickerPanel();
    buildTextPanels();
    viewStickerSetup();
    viewTextSetup();
    raiseFrontViews();
    const auto& draft = screen_.draft;
    if (draft && draft->draftCollage) restoreDraftLayers(*draft->draftCollage, draft->draftName.value_or(""));
}

void VideoCollageLayers::restoreDraftLayers(const Collage& collage, const std::string& draftName) {
    CanvasLayerDrafts::Delegates delegates{sharedOf<StickerViewDelegate>(this), sharedOf<FeaturedLabelDelegate>(this),
                                           accessoryBar()};
    auto rebuilt =
        CanvasLayerDrafts::rebuildLayers(collage.arraySticker, collage.arrayText, draftName, layerCanvas(), delegates);
    arrayStickers.insert(arrayStickers.end(), rebuilt.layers.begin(), rebuilt.layers.end());
    leftOut_ = rebuilt.leftOut;
    if (leftOut_ > 0) logLayerLine(std::to_string(leftOut_) + " sticker(s) of the draft had no picture and were left out");
    raiseFrontViews();
}

std::optional<CanvasLayerDrafts::Records> VideoCollageLayers::draftRecords(
    const std::filesystem::path& draftFolder) const {
    return CanvasLayerDrafts::recordsForLayers(arrayStickers, draftFolder);
}

}  // namespace velta
