#include "kit/AdjustCollectionViewCell.h"

#include "kit/CellOutlet.h"

namespace velta {

AdjustCollectionViewCell::AdjustCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    // The icon sits centred with a margin of a sixth of the shorter side.
    imageVw = makeCellOutlet<ui::ImageView>(*contentView(), [](foundation::Size s) {
        double inset = std::min(s.width, s.height) / 6;
        return foundation::Rect{inset, inset, s.width - 2 * inset, s.height - 2 * inset};
    });
    imageVw->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->setNeedsLayout();
}

}  // namespace velta
