/*
 * Fills the cell's inherited outlets by building them into its content view.
 */
#include "kit/HomeTableViewCell.h"

namespace velta {

HomeTableViewCell::HomeTableViewCell(foundation::Rect frame) : ui::TableViewCell(frame) {
    static_cast<HomeRowOutlets&>(*this) = HomeRowOutlets::build(contentView());
}

}  // namespace velta
