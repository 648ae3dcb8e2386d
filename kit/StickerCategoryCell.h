#pragma once
// A square of the sticker picker's category strip: the category picture
// (`imageVw`) inside a frame (`viewImageSelected`) that shows the chosen one.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

class StickerCategoryCell : public ui::CollectionViewCell {
public:
    explicit StickerCategoryCell(foundation::Rect frame = {});
    const char* className() const override { return "StickerCategoryCell"; }

    std::shared_ptr<ui::ImageView> imageVw;
    std::shared_ptr<ui::View> viewImageSelected;
};

}  // namespace velta
