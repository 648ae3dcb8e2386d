/*
 * Builds the row's outlets inside contentView and assigns them to the HomeRowOutlets base part.
 */
#include "home/HomeCollectionViewCell.h"

namespace velta {

HomeCollectionViewCell::HomeCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    static_cast<HomeRowOutlets&>(*this) = HomeRowOutlets::build(contentView());
}

}  // namespace velta
