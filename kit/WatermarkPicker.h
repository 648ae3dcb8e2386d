#pragma once
// The watermark picker that every editor and video tool offers: sixteen
// rows (none, three pictures made from the user's name, twelve ready-made
// pictures; kit/WatermarkPictures) and the ink, white or black, they are
// painted in.
//
//   choosing a row   the row already chosen switches the ink (white becomes
//                    black, anything else white); row 0 takes the watermark
//                    away; a custom row shows its stored picture, or opens
//                    the name alert when no name is stored (the screen
//                    keeps its watermark until the alert's Done); a
//                    ready-made row shows its picture. Every picture is
//                    painted in the ink.
//   long press       0.2 s on rows 1 to 3 opens the name alert for the row.
//   name alert       "Custom Watermark"; Done is enabled only while the
//                    field holds text. Done stores the name and its three
//                    pictures for every screen, shows the edited row's
//                    picture in the ink and reloads the strip.
//
// A screen derives from this class next to its view controller, builds
// the panel (the strip from makeWatermarkStrip, or its own strip routed to
// watermarkCell and selectWatermark) and answers where the chosen picture
// goes (showWatermark). Its set-up calls resetWatermarkRows.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace velta {

class WatermarkStripSource;

class WatermarkPicker {
public:
    static constexpr double kCellWidth = 58, kCellHeight = 95;
    static constexpr double kPanelHeight = 150;
    // Points between a watermark and the corner of what it lies on.
    static constexpr double kCornerMargin = 8;

    virtual ~WatermarkPicker();

    std::vector<std::string> arrayWatermark;  // each row's "imageBackground"
    size_t selectedIndexWatermark = 0;
    graphics::Color waterMarkColor = graphics::Color::whiteColor();
    ui::ViewPtr viewWatermark;
    std::shared_ptr<ui::CollectionView> collectionVwWatermark;

    // The rows from scratch: white ink, row 0 chosen, the strip reloaded.
    // Nothing is shown or taken away.
    void resetWatermarkRows();
    void selectWatermark(size_t row);
    // The name alert for `row`.
    void editWatermarkForIndexPath(size_t row);
    std::shared_ptr<ui::CollectionViewCell> watermarkCell(ui::CollectionView& view, ui::IndexPath path);
    // Row `row`'s picture painted in the ink: the stored name picture of a
    // custom row, the bundle picture of a ready-made one; nullptr for row 0
    // and for a custom row without a name.
    graphics::ImagePtr tintedWatermark(size_t row) const;

    static graphics::ImagePtr generateWatermarkFromText(const std::string& text);
    static graphics::ImagePtr imageWithTint(graphics::Color color, const graphics::ImagePtr& picture);

    // Where a watermark of `picture` size lies on an area of `area` size:
    // in its bottom-right corner, kCornerMargin in; `height` fixed (the
    // width following the picture) or the picture's own size; never wider
    // than half the area (the height following when it is not fixed).
    static foundation::Rect cornerFrame(foundation::Size area, foundation::Size picture,
                                        std::optional<double> height = std::nullopt);

protected:
    // A horizontal strip of the rows (58 x 95 cells) that answers its own
    // questions, with the long press.
    std::shared_ptr<ui::CollectionView> makeWatermarkStrip(foundation::Rect frame);
    // The long press on `collectionVwWatermark` that edits rows 1 to 3.
    void addWatermarkLongPress();
    // This picker sharing its screen's lifetime.
    std::shared_ptr<WatermarkPicker> pickerSelf();

    // The screen: presents the alert, and owns this picker.
    virtual std::shared_ptr<ui::ViewController> watermarkController() = 0;
    // The chosen watermark (nullptr: none) goes where the screen shows it.
    virtual void showWatermark(const graphics::ImagePtr& picture) = 0;
    // A tap chose `row` and the screen now shows it.
    virtual void watermarkRowChosen(size_t) {}
    // The alert's Done stored a new name while editing `row`.
    virtual void customWatermarkEdited(size_t row);
    // The ring of the rows that are not chosen.
    virtual graphics::Color watermarkRingColor() { return graphics::Color::white(0.2); }

private:
    std::shared_ptr<WatermarkStripSource> stripSource_;
};

}  // namespace velta
