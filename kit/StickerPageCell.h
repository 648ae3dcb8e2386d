#pragma once
// One page of the sticker picker's pager: the sticker grid of one category
// (`cvSub`, whose tag is the category's row).

#include <memory>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"

namespace velta {

class StickerPageCell : public ui::CollectionViewCell {
public:
    explicit StickerPageCell(foundation::Rect frame = {});
    const char* className() const override { return "StickerPageCell"; }

    std::shared_ptr<ui::FlowLayout> layout;
    std::shared_ptr<ui::CollectionView> cvSub;
};

}  // namespace velta
