#pragma once
// What a collage layout asks of its delegate: the frame of each item in
// the collection view it lays out. The collection view's tag names the
// layout (the section of the index path the delegate gets); the item is
// the cell's index in that layout.

#include "platform/foundation/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace ui {
class CollectionView;
}

namespace velta {

class CollageCollectionViewLayoutDelegate {
public:
    virtual ~CollageCollectionViewLayoutDelegate() = default;
    virtual foundation::Rect collectionViewRectForItemAtIndexPath(ui::CollectionView& view, ui::IndexPath path) = 0;
};

}  // namespace velta
