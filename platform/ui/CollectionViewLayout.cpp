/*
 * Stores the laid-out elements and answers queries about them by rectangle or by index path.
 * setElements() takes the whole list at once and rebuilds two levels of bounding boxes and two
 * lookup tables, all of which refer to elements by their position in elements_. Rectangle queries
 * descend from groups to runs to elements, while path queries go through the tables. The remaining
 * methods read counts and geometry from the attached collection view, and give zero or empty
 * values while there is none.
 */
#include "platform/ui/CollectionViewLayout.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"

namespace ui {

using foundation::Rect;
using foundation::Size;

// Only clears the flag and asks the view for a layout pass; the stored elements stay and keep
// answering queries until setElements() replaces them.
void CollectionViewLayout::invalidateLayout() {
    valid_ = false;
    if (collectionView_) collectionView_->setNeedsLayout();
}

void CollectionViewLayout::setElements(std::vector<LayoutAttributes> elements, Size contentSize) {
    elements_ = std::move(elements);
    contentSize_ = contentSize;
    runBounds_.clear();
    groupBounds_.clear();
    items_.clear();
    supplementary_.clear();
    for (size_t i = 0; i < elements_.size(); ++i) {
        const auto& e = elements_[i];
        // Runs are consecutive positions in the list, whatever their section: element 70 falls in
        // run 2, which covers elements 64 to 95.
        if (i % runLength == 0) runBounds_.push_back(e.frame);
        else runBounds_.back() = rectUnion(runBounds_.back(), e.frame);
        if (e.category == ElementCategory::Cell) {
            // A cell with a negative path gets no table entry, so it can be found by rectangle but
            // not by path.
            if (e.indexPath.section < 0 || e.indexPath.item < 0) continue;
            auto s = size_t(e.indexPath.section), it = size_t(e.indexPath.item);
            if (items_.size() <= s) items_.resize(s + 1);
            // SIZE_MAX marks items that have no element, since cells may arrive in any order or
            // with gaps. If a path occurs twice, the later element wins.
            if (items_[s].size() <= it) items_[s].resize(it + 1, SIZE_MAX);
            items_[s][it] = i;
        } else {
            supplementary_[{e.kind, e.indexPath}] = i;
        }
    }
    for (size_t r = 0; r < runBounds_.size(); ++r) {
        if (r % runLength == 0) groupBounds_.push_back(runBounds_[r]);
        else groupBounds_.back() = rectUnion(groupBounds_.back(), runBounds_[r]);
    }
}

std::vector<LayoutAttributes> CollectionViewLayout::layoutAttributesForElements(const Rect& rect) const {
    std::vector<LayoutAttributes> found;
    for (size_t group = 0; group < groupBounds_.size(); ++group) {
        if (!rectsIntersect(groupBounds_[group], rect)) continue;
        // The last group and the last run may be partly filled, hence the clamps: with 40 runs,
        // group 1 covers runs 32 to 39.
        size_t lastRun = std::min(runBounds_.size(), (group + 1) * runLength);
        for (size_t run = group * runLength; run < lastRun; ++run) {
            if (!rectsIntersect(runBounds_[run], rect)) continue;
            size_t end = std::min(elements_.size(), (run + 1) * runLength);
            for (size_t i = run * runLength; i < end; ++i)
                if (rectsIntersect(elements_[i].frame, rect)) found.push_back(elements_[i]);
        }
    }
    return found;
}

std::optional<LayoutAttributes> CollectionViewLayout::layoutAttributesForItem(IndexPath path) const {
    if (path.section < 0 || path.item < 0 || size_t(path.section) >= items_.size()) return std::nullopt;
    const auto& section = items_[size_t(path.section)];
    if (size_t(path.item) >= section.size() || section[size_t(path.item)] == SIZE_MAX) return std::nullopt;
    return elements_[section[size_t(path.item)]];
}

std::optional<LayoutAttributes> CollectionViewLayout::layoutAttributesForSupplementaryView(const std::string& kind,
                                                                                           IndexPath path) const {
    auto it = supplementary_.find({kind, path});
    if (it == supplementary_.end()) return std::nullopt;
    return elements_[it->second];
}

foundation::Point CollectionViewLayout::targetContentOffset(foundation::Point proposed, foundation::Point) const {
    return proposed;
}

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const Rect& oldBounds, const Rect& newBounds) const {
    // Scrolling moves only the origin of the bounds, so by default it does not cause a new layout.
    return !(oldBounds.size == newBounds.size);
}

int CollectionViewLayout::numberOfSections() const {
    return collectionView_ ? collectionView_->numberOfSections() : 0;
}

int CollectionViewLayout::numberOfItems(int section) const {
    return collectionView_ ? collectionView_->numberOfItems(section) : 0;
}

Size CollectionViewLayout::viewSize() const {
    if (!collectionView_) return {};
    auto inset = collectionView_->contentInset();
    Size b = collectionView_->bounds().size;
    return {std::max(0.0, b.width - inset.left - inset.right), std::max(0.0, b.height - inset.top - inset.bottom)};
}

foundation::EdgeInsets CollectionViewLayout::viewInset() const {
    return collectionView_ ? collectionView_->contentInset() : foundation::EdgeInsets{};
}

}  // namespace ui
