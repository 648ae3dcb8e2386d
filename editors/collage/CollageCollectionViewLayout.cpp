/*
 * Caches one frame per item in prepare and answers the attribute queries from that cache alone, so
 * a changed delegate or item count shows only after another prepare.
 */
#include "editors/collage/CollageCollectionViewLayout.h"

#include "platform/ui/CollectionView.h"

namespace velta {

void CollageCollectionViewLayout::prepare() {
    // Emptied before the checks, so a missing view or delegate leaves no stale frames.
    attributesCache = {};
    auto* view = collectionView();
    auto answers = delegate.lock();
    if (!view || !answers) return;
    for (int item = 0; item < numberOfItems(0); ++item) {
        // With tag 3, item 1 is asked for at section 3 but cached under section 0, the only
        // section layoutAttributesForItem accepts.
        auto frame = answers->collectionViewRectForItemAtIndexPath(*view, ui::IndexPath::forItem(item, view->tag()));
        attributesCache.push_back(ui::LayoutAttributes::cell(ui::IndexPath::forItem(item, 0), frame));
    }
}

foundation::Size CollageCollectionViewLayout::collectionViewContentSize() const { return viewSize(); }

std::vector<ui::LayoutAttributes> CollageCollectionViewLayout::layoutAttributesForElements(
    const foundation::Rect& rect) const {
    std::vector<ui::LayoutAttributes> meeting;
    for (const auto& attributes : attributesCache)
        if (ui::rectsIntersect(attributes.frame, rect)) meeting.push_back(attributes);
    return meeting;
}

std::optional<ui::LayoutAttributes> CollageCollectionViewLayout::layoutAttributesForItem(ui::IndexPath path) const {
    if (path.section != 0 || path.item < 0 || size_t(path.item) >= attributesCache.size()) return std::nullopt;
    return attributesCache[size_t(path.item)];
}

}  // namespace velta
