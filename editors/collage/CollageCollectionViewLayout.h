#pragma once
// A collection-view layout that puts each item of section 0 where its
// delegate says. Prepare asks the delegate for item i, i from 0 below the
// view's item count, at (item i, section = the view's tag) and keeps the
// answers in item order in `attributesCache`. The content size is the
// view's own size (it never scrolls); a rectangle query answers the cached
// items whose frame meets it, in cache order. Without a delegate nothing
// is placed.

#include <memory>
#include <optional>
#include <vector>

#include "editors/collage/CollageCollectionViewLayoutDelegate.h"
#include "platform/ui/CollectionViewLayout.h"

namespace velta {

class CollageCollectionViewLayout : public ui::CollectionViewLayout {
public:
    std::weak_ptr<CollageCollectionViewLayoutDelegate> delegate;
    std::vector<ui::LayoutAttributes> attributesCache;

    void prepare() override;
    foundation::Size collectionViewContentSize() const override;
    std::vector<ui::LayoutAttributes> layoutAttributesForElements(const foundation::Rect& rect) const override;
    std::optional<ui::LayoutAttributes> layoutAttributesForItem(ui::IndexPath path) const override;
};

}  // namespace velta
