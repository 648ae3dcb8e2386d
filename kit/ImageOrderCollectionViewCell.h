#pragma once
// A photo tile of the slideshow's photo order screen and of batch
// editing: the photo (or the plus picture of the add tile) over a
// background layer the batch editing screen fills, and a round delete
// badge in the top-right corner. The badge is hidden until a screen shows it.

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

class ImageOrderCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kBadgeSide = 26;

    explicit ImageOrderCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "ImageOrderCollectionViewCell"; }

    // A tap on the badge calls `remove` with the tile's item in `grid` at
    // that moment: a drag moves the photos before the tiles are renewed.
    void bindDelete(const std::shared_ptr<ui::CollectionView>& grid, std::function<void(int item)> remove);
    // Makes this the add tile: a white plus in a rounded outline, readable
    // on the screens' dark background, and no badge.
    void showAddTile();

    // Outlets.
    std::shared_ptr<ui::ImageView> imgBg;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Button> btnDelete;
};

}  // namespace velta
