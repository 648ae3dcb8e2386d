#pragma once
// The grid cell of the media picker (and of other grids that show library
// items): the thumbnail, a video's duration, and, while the item is picked,
// a selection overlay with the pick's number.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class VideoCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit VideoCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "VideoCollectionViewCell"; }

    std::shared_ptr<ui::ImageView> imgView;   // the thumbnail
    std::shared_ptr<ui::ImageView> imgSelect;
    std::shared_ptr<ui::Label> lblTime;       // a video's duration
    std::shared_ptr<ui::Label> lblCount;      // the pick number
    std::shared_ptr<ui::View> viewSelected;   // the selection overlay
    std::shared_ptr<ui::View> viewSelectedCircle;
    std::shared_ptr<ui::Button> btnDelete;

    void prepareForReuse() override;
};

}  // namespace velta
