#include "home/HomeCollectionViewCell.h"

namespace velta {

HomeCollectionViewCell::HomeCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    auto row = HomeRowOutlets::build(contentView());
    cvSub = row.cvSub;
    viewBg = row.viewBg;
    conMarginTop = row.conMarginTop;
    conMarginBottom = row.conMarginBottom;
    conMarginLeft = row.conMarginLeft;
    conMarginRight = row.conMarginRight;
}

}  // namespace velta
