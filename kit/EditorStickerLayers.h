#pragma once
// An editor's sticker layers: the sticker picker and its answer, the
// sticker panel (opacity, size and, for a one-colour sticker, the colour
// strip), and the editor's answers to a sticker layer (select, pinch,
// delete, duplicate, guides).
//
//   picking   each picked file becomes a layer with its long side 100
//             points (200 on a tablet), near the canvas's centre; one whose
//             picture cannot be read is skipped with a log line. The last
//             layer placed is selected and its panel opens.
//   panel     150 points high for a full-colour sticker, 216 for a
//             one-colour one; an open panel grows or shrinks in 0.2 s.
//   size      the size slider gives the selected sticker a square side of
//             canvas width x value about its centre, keeping its rotation;
//             a pinch of the selected sticker moves the slider.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/EditorLayers.h"
#include "kit/StickerViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ValueTrackingSlider.h"

namespace velta {

class StickerClass;

class EditorStickerLayers : public StickerViewDelegate {
public:
    std::vector<std::string> arrayStickerCategory;  // ["COLOR"] while a one-colour sticker is edited
    size_t selectedStickerCategory = 0;
    ui::IndexPath indexPathSelectedSticker{0, -1};  // section: the category row, item: the colour row
    ui::ViewPtr viewSticker;
    std::shared_ptr<ui::CollectionView> collectionVwStickerCategory, collectionVwSticker;
    std::shared_ptr<ui::ValueTrackingSlider> sliderStickerOpacity, sliderStickerSize;
    ui::LabelPtr lblStickerOpacity;
    ui::LabelPtr lblStickerSize;  // the size slider's title, beside the opacity slider's
    ui::ButtonPtr btnDoneSticker, btnCancelSticker;

    void buildStickerPanel();
    void viewStickerSetup();
    void showStickerPicker();
    void stickerViewControllerDidFinishPickingStickersWithArray(
        const std::vector<std::shared_ptr<StickerClass>>& items);
    void stickerViewControllerDidFinishPickingSticker(const std::shared_ptr<StickerClass>& item);
    // The picker closed without placing anything.
    void stickerPickerClosedWithoutPick();
    void showStickerOptionWithIsColor(bool isColor);
    void doneStickerClick();
    void sliderStickerOpacityChanged();
    void sliderStickerSizeChanged();
    void selectStickerCategory(size_t row);
    void selectStickerColor(size_t row);

    // The sticker strips inside the editor's collection answers; nothing
    // (false) for another strip.
    std::optional<int> stickerStripCount(const ui::CollectionView& view) const;
    std::shared_ptr<ui::CollectionViewCell> stickerStripCell(ui::CollectionView& view, ui::IndexPath path);
    bool stickerStripSelect(const ui::CollectionView& view, size_t row);
    std::optional<foundation::Size> stickerStripItemSize(const ui::CollectionView& view) const;

    void stickerTapped(StickerView& sticker) override;
    void stickerPinching(StickerView& sticker) override;
    void stickerDeleting(StickerView& sticker) override;
    void stickerDuplicating(StickerView& sticker) override;
    void stickerStartMovement(StickerView&) override { layers().layerMovementStarted(); }
    void stickerEndMovement(StickerView&) override { layers().layerMovementEnded(); }
    void stickerAlignedVertically(StickerView&) override { layers().showGuide(true, true); }
    void stickerNotAlignedVertically(StickerView&) override { layers().showGuide(true, false); }
    void stickerAlignedHorizontally(StickerView&) override { layers().showGuide(false, true); }
    void stickerNotAlignedHorizontally(StickerView&) override { layers().showGuide(false, false); }

protected:
    virtual EditorLayers& layers() = 0;

private:
    std::shared_ptr<StickerView> placePickedSticker(const StickerClass& item, double side);
    void openStickerPanel(double height);
    void presentPicker(const ui::ViewControllerPtr& nav);
};

}  // namespace velta
