#pragma once
// A thumbnail of a strip (filters, stickers, backgrounds, overlays,
// ratios): the picture, the frame a screen shows about the selected one,
// the title under it and a title shown over the selected picture. The
// frame and the title over the picture are hidden until a screen shows
// them.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class FilterCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kTitleHeight = 18;
    static constexpr double kSelectionBorder = 2;

    explicit FilterCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "FilterCollectionViewCell"; }

    // Where the thumbnail sits in a cell of `size`: a square at the top,
    // centred, leaving the title's strip below it free.
    static foundation::Rect thumbnailRect(foundation::Size size);

    // Outlets.
    std::shared_ptr<ui::ImageView> imageVw;
    std::shared_ptr<ui::View> viewImageSelected;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblTitleImageSelected;
};

}  // namespace velta
