/*
 * Fills the cell with one image view that follows the cell's size and crops whatever its
 * aspect-fill scaling pushes past the edges.
 */
#include "input/UnsplashCollectionViewCell.h"

namespace velta {

UnsplashCollectionViewCell::UnsplashCollectionViewCell() : ui::CollectionViewCell(foundation::Rect{0, 0, 100, 100}) {
    imageVw = std::make_shared<ui::ImageView>(contentView()->bounds());
    imageVw->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageVw->setClipsToBounds(true);
    contentView()->addSubview(imageVw);
}

}  // namespace velta
