#pragma once
// The collection-cell twin of HomeTableViewCell, with the same six outlets.

#include "kit/HomeRowOutlets.h"
#include "platform/ui/CollectionViewCell.h"

namespace velta {

class HomeCollectionViewCell : public ui::CollectionViewCell, public HomeRowOutlets {
public:
    explicit HomeCollectionViewCell(foundation::Rect frame = {0, 0, 390, 160});
    const char* className() const override { return "HomeCollectionViewCell"; }

    // cvSub, viewBg and the four margins come from HomeRowOutlets.
};

}  // namespace velta
