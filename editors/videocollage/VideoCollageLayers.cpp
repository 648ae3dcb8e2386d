// What the video collage gives the kit's layer tools: its canvas `viewMain`
// with two alignment guides and a grid kept in front of the layers, panels
// that slide in over the bottom menu, and the strips of those panels. The
// differences from the other editors that share the text panel are in the
// text panel's row for this screen.

#include "editors/videocollage/VideoCollageLayers.h"

#include "editors/videocollage/VideoCollageRules.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "kit/EditorStrip.h"
#include "kit/FeaturedLabel.h"
#include "kit/GridView.h"
#include "kit/StickerView.h"
#include "kit/TextPanelPolicies.h"
#include "platform/ui/GestureRecognizer.h"
#include "store/StoreListViewController.h"

namespace velta {

namespace {


}  // namespace

VideoCollageLayers::VideoCollageLayers(VideoCollageViewController& screen)
    : PanelLayerHost(screen.view()), screen_(screen) {
    layerPolicy = textPanelPolicy(TextPanelScreen::VideoCollage);
    layerPolicy.pickerFromNavigation = true;  // the sticker picker comes over the whole stack
}

std::shared_ptr<ui::ViewController> VideoCollageLayers::layerController() { return screen_.shared_from_this(); }

ui::View& VideoCollageLayers::layerCanvas() { return *screen_.viewMain; }

ui::ViewPtr VideoCollageLayers::layerToolMenu() { return screen_.viewBottom; }

void VideoCollageLayers::hideAllOption() { screen_.hideAllOption(); }

void VideoCollageLayers::openFontStore() {
    StoreListViewController::pushFontStore(screen_.navigationController());
}

void VideoCollageLayers::closeLayerSelection() {
    bool open = parkAllPanels();
    endTextSelection();
    if (auto sticker = selectedStickerView()) sticker->hideStickerOption();
    selectedSticker = nullptr;
    if (!open) return;
    screen_.viewBottom->setTransform(foundation::AffineTransform::identity());
    screen_.viewBottom->setAlpha(1);
}

void VideoCollageLayers::prepareForSnapshot() {
    closeLayerSelection();
    for (const auto& layer : arrayStickers) {
        if (auto sticker = std::dynamic_pointer_cast<StickerView>(layer)) sticker->hideStickerOption();
        else if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) label->hideEditingHandles();
    }
}

// The cell containers and everything in them.
void VideoCollageLayers::enableCellTouches(bool enabled) {
    int first = VideoCollageRules::kCellTagBase;
    for (const auto& view : layerCanvas().subviews()) {
        if (view->tag() < first) continue;
        for (const auto& gesture : view->gestureRecognizers()) gesture->setEnabled(enabled);
        for (const auto& inner : view->subviews())
            for (const auto& gesture : inner->gestureRecognizers()) gesture->setEnabled(enabled);
    }
}

// ---- Strips

int VideoCollageLayers::numberOfItems(ui::CollectionView& view, int) {
    if (auto count = textStripCount(view)) return *count;
    return stickerStripCount(view).value_or(0);
}

std::shared_ptr<ui::CollectionViewCell> VideoCollageLayers::cellForItem(ui::CollectionView& view,
                                                                       ui::IndexPath path) {
    if (auto cell = textStripCell(view, path)) return cell;
    return stickerStripCell(view, path);
}

void VideoCollageLayers::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (path.item < 0) return;
    if (!textStripSelect(view, size_t(path.item))) stickerStripSelect(view, size_t(path.item));
}

std::optional<foundation::Size> VideoCollageLayers::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                                ui::IndexPath path) {
    if (auto size = textStripItemSize(view, path)) return size;
    return stickerStripItemSize(view);
}

}  // namespace velta
