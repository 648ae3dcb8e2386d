#pragma once
// A collection cell holding a paging carousel (`pageView`).

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ScrollView.h"

namespace velta {

class FSCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit FSCollectionViewCell(foundation::Rect frame = {0, 0, 390, 200});
    const char* className() const override { return "FSCollectionViewCell"; }

    std::shared_ptr<ui::ScrollView> pageView;
};

}  // namespace velta
