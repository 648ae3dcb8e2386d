#pragma once
// A layer editor's watermark (the picker of kit/WatermarkPicker on an
// EditorLayers host): the canvas button `btnWaterMark` (kept in front of
// every layer, so the rendered picture carries it) and the panel with
// Cancel and Done over the rows. The set-up chooses row 0, which is
// already the chosen row, so every opening starts without a watermark and
// in black. The editor's policy names the defaults key of the chosen row,
// the button's height and how a newly named row shows.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/EditorLayers.h"
#include "kit/WatermarkPicker.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"

namespace velta {

class EditorWatermark : public WatermarkPicker {
public:
    ui::ButtonPtr btnWaterMark;  // on the canvas; made by the editor
    ui::ButtonPtr btnDoneWatermark, btnCancelWatermark;

    void buildWatermarkPanel();
    void viewWatermarkSetup();
    void watermarkClick();
    void doneWatermarkClick();
    // Puts `picture` in the canvas's bottom-right corner, 8 points in
    // (none: no watermark).
    void placeWatermark(const graphics::ImagePtr& picture);

protected:
    virtual EditorLayers& layers() = 0;

    std::shared_ptr<ui::ViewController> watermarkController() override { return layers().layerController(); }
    void showWatermark(const graphics::ImagePtr& picture) override { placeWatermark(picture); }
    void watermarkRowChosen(size_t row) override;
    void customWatermarkEdited(size_t row) override;
    graphics::Color watermarkRingColor() override { return layers().layerPolicy.dimmed; }

private:
    void rememberRow(const std::string& key, size_t row);
};

}  // namespace velta
