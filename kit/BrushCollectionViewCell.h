#pragma once
// The brush cell of the drawing screen's brush strip: a background view and
// the brush picture over it. The screen styles and fills it.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

class BrushCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "BrushCollectionViewCell";

    explicit BrushCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "BrushCollectionViewCell"; }

    // Outlets: both fill the cell's content view.
    std::shared_ptr<ui::View> viewBackground;
    std::shared_ptr<ui::ImageView> imageMain;
};

}  // namespace velta
