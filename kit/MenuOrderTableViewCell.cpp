#include "kit/MenuOrderTableViewCell.h"

#include <algorithm>

namespace velta {

namespace {

constexpr double kIcon = 28, kMenuCellGap = 12;

}  // namespace

MenuOrderTableViewCell::MenuOrderTableViewCell(foundation::Rect frame) : ui::TableViewCell(frame) {
    imgView = std::make_shared<ui::ImageView>();
    imgView->setContentMode(ui::ContentMode::ScaleAspectFit);
    lblTitle = std::make_shared<ui::Label>();
    contentView()->addSubview(imgView);
    contentView()->addSubview(lblTitle);
}

// Room is left at the left for the editing control and at the right for
// the reorder control.
void MenuOrderTableViewCell::layoutSubviews() {
    auto size = bounds().size;
    double left = editingControlWidth + kMenuCellGap;
    imgView->setFrame({left, (size.height - kIcon) / 2, kIcon, kIcon});
    double titleLeft = left + kIcon + kMenuCellGap;
    lblTitle->setFrame({titleLeft, 0, std::max(0.0, size.width - titleLeft - reorderControlWidth - kMenuCellGap), size.height});
}

}  // namespace velta
