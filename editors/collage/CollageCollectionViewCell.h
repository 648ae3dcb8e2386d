#pragma once
// A tile of the collage picker's layout strip: one inner collection view
// (`cvSub`) that draws a layout with a CollageCollectionViewLayout. The
// screen that fills the tile tags the inner view with the layout's index
// and answers for it.

#include <memory>

#include "editors/collage/CollageCollectionViewLayout.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"

namespace velta {

class CollageCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kInnerCell = "cellSub";

    explicit CollageCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "CollageCollectionViewCell"; }

    std::shared_ptr<CollageCollectionViewLayout> layout = std::make_shared<CollageCollectionViewLayout>();
    std::shared_ptr<ui::CollectionView> cvSub;
};

}  // namespace velta
