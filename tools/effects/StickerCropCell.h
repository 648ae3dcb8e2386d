#pragma once
// A cell of the cut-out creator's tool strip: the entry's icon as a white
// template inside a round frame (white border when selected).

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

class StickerCropCell : public ui::CollectionViewCell {
public:
    explicit StickerCropCell(foundation::Rect frame = {});
    const char* className() const override { return "StickerCropCell"; }

    std::shared_ptr<ui::ImageView> imgView;
    // Shows entry `imageName`, framed as selected or not.
    void show(const std::string& imageName, bool selected);
};

}  // namespace velta
