#pragma once
// The photo tile of the photo lists that order photos (the slideshow's
// photo order screen, the batch editor's grid): the photo in `imgView`
// over its background in `imgBg`, both filling the tile, and the delete
// badge `btnDelete` (26 points, round) at the top right corner.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

class ImageOrderCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kBadgeSide = 26;

    explicit ImageOrderCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "ImageOrderCollectionViewCell"; }

    std::shared_ptr<ui::ImageView> imgBg;
    std::shared_ptr<ui::ImageView> imgView;
    ui::ButtonPtr btnDelete;
};

}  // namespace velta
