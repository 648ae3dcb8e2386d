#pragma once
// Places the elements of a collection view. A layout works out every
// element in prepare() (called when the data, the size or the layout
// itself changed) and answers queries by rectangle, so that the
// collection view only makes views for what is in sight.
//
// Subclasses either hand their elements to setElements() in prepare() and
// let this base answer the queries (through bounding boxes of runs of 32
// elements and of groups of 32 runs, so a query on a list of n elements
// costs about n / 1024 box tests plus the runs it meets), or answer them
// themselves.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/LayoutAttributes.h"

namespace ui {

class CollectionView;

class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;

    CollectionView* collectionView() const { return collectionView_; }

    virtual void prepare() {}
    virtual foundation::Size collectionViewContentSize() const { return contentSize_; }
    // Every element whose frame meets `rect`, in the order they were laid out.
    virtual std::vector<LayoutAttributes> layoutAttributesForElements(const foundation::Rect& rect) const;
    virtual std::optional<LayoutAttributes> layoutAttributesForItem(IndexPath path) const;
    virtual std::optional<LayoutAttributes> layoutAttributesForSupplementaryView(const std::string& kind,
                                                                                 IndexPath path) const;
    // Where scrolling released with `velocity` (points per millisecond)
    // should come to rest; `proposed` is where it would by itself.
    virtual foundation::Point targetContentOffset(foundation::Point proposed, foundation::Point velocity) const;
    // Default: when the size changes.
    virtual bool shouldInvalidateLayoutForBoundsChange(const foundation::Rect& oldBounds,
                                                       const foundation::Rect& newBounds) const;

    // Marks the layout for a new prepare() before the next layout pass.
    void invalidateLayout();
    bool isValid() const { return valid_; }

protected:
    void setElements(std::vector<LayoutAttributes> elements, foundation::Size contentSize);
    // Shorthands for the collection view's data and geometry.
    int numberOfSections() const;
    int numberOfItems(int section) const;
    foundation::Size viewSize() const;
    foundation::EdgeInsets viewInset() const;

private:
    friend class CollectionView;
    void attach(CollectionView* view) { collectionView_ = view; valid_ = false; }
    void markValid() { valid_ = true; }

    static constexpr size_t runLength = 32;  // elements per run, and runs per group
    CollectionView* collectionView_ = nullptr;
    bool valid_ = false;
    foundation::Size contentSize_;
    std::vector<LayoutAttributes> elements_;
    std::vector<foundation::Rect> runBounds_;
    std::vector<foundation::Rect> groupBounds_;  // of runLength runs each
    std::vector<std::vector<size_t>> items_;  // section, item -> element
    std::map<std::pair<std::string, IndexPath>, size_t> supplementary_;
};

using foundation::rectsIntersect;
using foundation::rectUnion;

}  // namespace ui
