#pragma once
// The video collage's text and sticker layers: the kit's text panel and
// sticker panel (EditorTextLayers, EditorStickerLayers) on the collage's
// canvas `viewMain`, over its bottom menu. The screen owns one of these and
// sends it the menu's "Text" and "Sticker", its closing of every panel, its
// reappearance and its save; the layers' own answers stay here.
//
//   layers     `arrayStickers` holds the texts and stickers in stacking
//              order, above every cell container (tag 1000 + i): changing,
//              trimming or cropping a cell rebuilds only the containers.
//   drafts     the draft keeps one Text record per text and one Sticker
//              record per sticker, each list in layer order; a sticker from
//              outside the sticker packs (a custom or animated one) is
//              copied into the draft's folder, so it comes back even after
//              its own file is gone, animated when it was. Reopening puts
//              the stickers back first, then the texts, with their
//              alignment and line spacing; a sticker whose picture is gone
//              or reads as an empty picture is left out with a log line.
//   stickers   the picker offers animated stickers while the collage holds
//              a clip (a movie keeps them moving); an all-photo collage
//              becomes one picture and gets their still version.
//   handles    while a layer shows its handles the cells take no touches.
//
// Implemented in VideoCollageLayers.cpp (what the kit asks of the screen),
// VideoCollageText.cpp and VideoCollageStickers.cpp.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kit/CanvasLayerDrafts.h"
#include "kit/EditorLayers.h"
#include "kit/EditorStickerLayers.h"
#include "kit/EditorTextLayers.h"
#include "kit/PanelLayerHost.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"

namespace velta {

class Collage;
class VideoCollageViewController;

class VideoCollageLayers : public PanelLayerHost, public EditorStickerLayers, public EditorTextLayers {
public:
    // Builds the panels on `screen`'s view (parked) and its guides on the canvas.
    explicit VideoCollageLayers(VideoCollageViewController& screen);

    // ---- What the screen sends
    // Set-up while the screen loads: the sticker panel, then the text panel,
    // then the layers of the draft the screen was opened with.
    void setup();
    // "Text": a new text with the text menu.
    void addText() { addTextAndShowTextOption(); }
    // "Sticker": the sticker picker.
    void showSticker();
    // Every panel of the layers parked and the selection ended (a text left
    // blank goes); sent by the screen's hideAllOption.
    void closeLayerSelection();
    // The packs and fonts read again (a pack installed from the store shows).
    // The panels placed again after the screen's layout changed.
    void screenWillAppear() {
        if (collectionViewFontCategory) reloadFontLists();
    }
    // Before any snapshot or hand-off: the panels closed, no handles shown.
    void prepareForSnapshot();
    // The layers' records in layer order; stickers that need their own copy
    // are written into `draftFolder`. Nothing when such a write failed.
    std::optional<CanvasLayerDrafts::Records> draftRecords(const std::filesystem::path& draftFolder) const;
    // Stickers left out on reopening (their picture was gone or empty).
    size_t stickersLeftOut() const { return leftOut_; }

    // ---- What the kit asks of the screen
    EditorLayers& layers() override { return *this; }
    std::shared_ptr<ui::ViewController> layerController() override;
    ui::View& layerCanvas() override;
    ui::ViewPtr layerToolMenu() override;
    void hideAllOption() override;
    // The title bar stays while a layer tool is open: Save closes it first.
    void setLayerBarHidden(bool) override {}
    void openFontStore() override;

    // ---- Answers of the layers
    void stickerWillShowOption(StickerView&) override { enableCellTouches(false); }
    void stickerWillHideOption(StickerView&) override { enableCellTouches(true); }
    void stickerWillShowOption(FeaturedLabel&) override { enableCellTouches(false); }
    void stickerWillHideOption(FeaturedLabel&) override { enableCellTouches(true); }

    // ---- The panels' strips
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;

private:
    void restoreDraftLayers(const Collage& collage, const std::string& draftName);
    void enableCellTouches(bool enabled);

    VideoCollageViewController& screen_;
    size_t leftOut_ = 0;
};

}  // namespace velta
