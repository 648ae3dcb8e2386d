#pragma once
// The icon cell of an adjustment tool strip. Screens fill `imageVw`.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

class AdjustCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit AdjustCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "AdjustCollectionViewCell"; }

    // Outlets.
    std::shared_ptr<ui::ImageView> imageVw;
};

}  // namespace velta
