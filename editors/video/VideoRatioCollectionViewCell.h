#pragma once
// A tile of the video layout chooser's grid ("ratioCell"): the canvas
// shape's picture in a circle the width of the tile, and its name in the
// 40 points below. The chooser fills both and rounds the picture.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class VideoRatioCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kNameHeight = 40;

    explicit VideoRatioCollectionViewCell(foundation::Rect frame = {0, 0, 100, 140});
    const char* className() const override { return "VideoRatioCollectionViewCell"; }

    std::shared_ptr<ui::ImageView> imgRatio;
    std::shared_ptr<ui::Label> lblName;
};

}  // namespace velta
