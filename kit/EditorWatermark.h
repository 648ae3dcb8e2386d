#pragma once
// An editor's watermark: the canvas button `btnWaterMark` (kept in front of
// every layer, so the rendered picture carries it) and its panel of sixteen
// rows (kit/WatermarkPictures): none, three pictures made from the user's
// name, twelve ready-made pictures. Tapping the chosen row again switches
// the colour between white and black; the set-up chooses row 0, which is
// already the chosen row, so every opening starts without a watermark and
// in black. A long press on rows 1 to 3 (0.2 s) edits the name.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/EditorLayers.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"

namespace velta {

class EditorWatermark {
public:
    virtual ~EditorWatermark() = default;

    std::vector<std::string> arrayWatermark;  // each row's "imageBackground"
    size_t selectedIndexWatermark = 0;
    graphics::Color waterMarkColor = graphics::Color::whiteColor();
    ui::ButtonPtr btnWaterMark;  // on the canvas; made by the editor
    ui::ViewPtr viewWatermark;
    std::shared_ptr<ui::CollectionView> collectionVwWatermark;
    ui::ButtonPtr btnDoneWatermark, btnCancelWatermark;

    void buildWatermarkPanel();
    void viewWatermarkSetup();
    void watermarkClick();
    void doneWatermarkClick();
    void selectWatermark(size_t row);
    // The name alert for `row`; Done stays disabled while the field is empty.
    void editWatermarkForIndexPath(size_t row);
    // Puts `picture` in the canvas's bottom-right corner, 8 points in
    // (none: no watermark).
    void placeWatermark(const graphics::ImagePtr& picture);
    std::shared_ptr<ui::CollectionViewCell> watermarkCell(ui::CollectionView& view, ui::IndexPath path);
    static graphics::ImagePtr generateWatermarkFromText(const std::string& text);
    static graphics::ImagePtr imageWithTint(graphics::Color color, const graphics::ImagePtr& picture);

protected:
    virtual EditorLayers& layers() = 0;

private:
    void addLongPress();
    void rememberRow(const std::string& key, size_t row);
    void showEditedName(size_t row);
    foundation::Size watermarkSize(foundation::Size picture, double canvasWidth);
};

}  // namespace velta
