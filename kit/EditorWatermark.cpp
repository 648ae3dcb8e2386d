/*
 * Shows the chosen watermark picture on a button of the editor's canvas and runs the panel where a
 * row is picked. buildWatermarkPanel has to run before viewWatermarkSetup, which styles and parks
 * the views it made and then selects row 0. Pictures reach the canvas through placeWatermark, and
 * chosen and edited row numbers go to the user defaults through rememberRow. The host from
 * layers() supplies the panel animations, the canvas and the policy with its keys and sizes.
 */
#include "kit/EditorWatermark.h"

#include <tuple>

#include "app/AppDelegate.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/WatermarkPictures.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace {

constexpr const char* kEditKey = "WatermarkPhotoIndex";

}  // namespace

// ---- Building: Cancel and Done over the strip

void EditorWatermark::buildWatermarkPanel() {
    viewWatermark = layers().newLayerPanel(kPanelHeight, "Watermark");
    collectionVwWatermark = layers().makeLayerStrip({0, 48, viewWatermark->bounds().width(), kCellHeight},
                                                    {kCellWidth, kCellHeight});
    collectionVwWatermark->registerCellClass<FilterCollectionViewCell>("watermarkCell");
    viewWatermark->addSubview(collectionVwWatermark);
    // The button keeps this callback, so a strong pointer here would let the editor and its own
    // panel keep each other alive.
    std::weak_ptr<EditorWatermark> weak = layers().sharedOf(this);
    std::tie(btnCancelWatermark, btnDoneWatermark) = layers().addCancelAndDone(viewWatermark, [weak] {
        if (auto me = weak.lock()) me->doneWatermarkClick();
    });
    addWatermarkLongPress();
}

void EditorWatermark::viewWatermarkSetup() {
    auto book = graphics::Font("CircularStd-Book", 17);
    btnDoneWatermark->setTitleFont(book);
    btnCancelWatermark->setTitleFont(book);
    layers().parkLayerPanel(viewWatermark);
    resetWatermarkRows();
    if (layers().layerPolicy.watermarkSetupTick) AppDelegate::shared()->haptikFeedback();
    selectWatermark(0);
}

// ---- The panel

void EditorWatermark::watermarkClick() {
    auto& host = layers();
    // Recorded before the open check below, so a tap counts as seen even when the panel is already
    // up. An empty key records nothing.
    if (const auto& seen = host.layerPolicy.watermarkSeenKey; !seen.empty()) {
        auto& defaults = foundation::UserDefaults::standard();
        defaults.setBool(seen, true);
        defaults.synchronize();
    }
    // A second tap must not hide the options and run the opening animation again on an open panel;
    // doneWatermarkClick has the mirrored check.
    if (host.isLayerPanelOpen(viewWatermark)) return;
    host.hideAllOption();
    host.setLayerBarHidden(true);
    host.showToolTitle("Watermark");
    host.showOptionViewWithAnimation(viewWatermark, host.layerToolMenu());
}

void EditorWatermark::doneWatermarkClick() {
    auto& host = layers();
    if (!host.isLayerPanelOpen(viewWatermark)) return;
    host.setLayerBarHidden(false);
    host.showToolTitle("Edit");
    host.hideOptionViewWithAnimation(host.layerToolMenu(), viewWatermark);
}

// ---- Where the watermark goes

void EditorWatermark::rememberRow(const std::string& key, size_t row) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(key, int64_t(row));
    defaults.synchronize();
}

void EditorWatermark::watermarkRowChosen(size_t row) { rememberRow(layers().layerPolicy.watermarkRowKey, row); }

void EditorWatermark::placeWatermark(const graphics::ImagePtr& picture) {
    btnWaterMark->setImage(picture);
    btnWaterMark->setHidden(!picture);
    // With no picture the button is already emptied and hidden, and cornerFrame needs a real width
    // and height to work from.
    if (!picture || picture->size().width <= 0 || picture->size().height <= 0) return;
    foundation::Rect canvas = layers().layerCanvas().bounds();
    btnWaterMark->setFrame(cornerFrame(canvas.size, picture->size(), layers().layerPolicy.watermarkHeight));
    // It keeps to the corner when the canvas changes its shape.
    btnWaterMark->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleTopMargin);
    layers().raiseFrontViews();
}

// The canvas shows the new name picture at once: painted in the ink and
// placed again, or unpainted where the button is.
void EditorWatermark::customWatermarkEdited(size_t row) {
    // A row with no stored picture leaves the canvas as it is, but its number is still remembered
    // below.
    if (auto picture = WatermarkPictures::storedCustomWatermark(row)) {
        if (layers().layerPolicy.paintEditedWatermark) {
            placeWatermark(imageWithTint(WatermarkPictures::ink(), picture));
        } else {
            btnWaterMark->setImage(picture);
            btnWaterMark->setHidden(false);
        }
    }
    rememberRow(kEditKey, row);
}

}  // namespace velta
