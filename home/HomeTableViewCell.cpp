/*
 * Has HomeRowOutlets build the row's views inside the content view, then keeps each outlet as a
 * member for the owner.
 */
#include "home/HomeTableViewCell.h"

namespace velta {

HomeTableViewCell::HomeTableViewCell(foundation::Rect frame) : ui::TableViewCell(frame) {
    auto row = HomeRowOutlets::build(contentView());
    cvSub = row.cvSub;
    viewBg = row.viewBg;
    conMarginTop = row.conMarginTop;
    conMarginBottom = row.conMarginBottom;
    conMarginLeft = row.conMarginLeft;
    conMarginRight = row.conMarginRight;
}

}  // namespace velta
