/*
 * Builds a paging scroll view over the whole content view and lets it resize with the cell.
 */
#include "home/FSCollectionViewCell.h"

namespace velta {

FSCollectionViewCell::FSCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    pageView = std::make_shared<ui::ScrollView>(contentView()->bounds());
    pageView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    pageView->setPagingEnabled(true);
    contentView()->addSubview(pageView);
}

}  // namespace velta
