/*
 * Builds a slide's view tree once, in the constructor: the picture view fills the scroll view, the
 * scroll view fills the cell, and the watermark button lies over both.
 */
#include "share/SlideCollectionViewCell.h"

namespace velta {

SlideCollectionViewCell::SlideCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    sv = std::make_shared<ui::ScrollView>(foundation::Rect{{0, 0}, frame.size});
    sv->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    sv->setShowsHorizontalScrollIndicator(false);
    sv->setShowsVerticalScrollIndicator(false);
    contentView()->addSubview(sv);
    img = std::make_shared<ui::ImageView>(foundation::Rect{{0, 0}, frame.size});
    img->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    img->setContentMode(ui::ContentMode::ScaleAspectFit);
    img->setClipsToBounds(true);
    sv->addSubview(img);
    btnWatermark = std::make_shared<ui::Button>();
    // Starts hidden, so a slide shows no button until its owner unhides it.
    btnWatermark->setHidden(true);
    contentView()->addSubview(btnWatermark);
}

}  // namespace velta
