#pragma once
// A cell for a strip above the keyboard: a background picture, the
// selection picture (hidden until a screen shows it) and a text label,
// all filling the cell.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class KeyboardTopCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit KeyboardTopCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "KeyboardTopCollectionViewCell"; }

    // Outlets.
    std::shared_ptr<ui::ImageView> imageVwBg;
    std::shared_ptr<ui::ImageView> selectedView;
    std::shared_ptr<ui::Label> textLabel;
};

}  // namespace velta
