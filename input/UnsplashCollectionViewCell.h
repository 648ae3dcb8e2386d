#pragma once
// One photo of the free-photo search grid ("cellEdit"): its picture,
// filling the cell.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

class UnsplashCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "cellEdit";
    UnsplashCollectionViewCell();
    const char* className() const override { return "UnsplashCollectionViewCell"; }

    std::shared_ptr<ui::ImageView> imageVw;
};

}  // namespace velta
