/*
 * Turns cell strings into item frames in one pass and answers the collection view from that stored
 * result. prepare() gathers the item counts, layOut() places the items section by section while
 * the cursors carry the offset, and the query methods only read the pass. The answers are
 * therefore as fresh as the last prepare(): new cell strings or a new scale show only after an
 * invalidation leads to another pass.
 */
#include "kit/TesselCollectionViewWaterfallLayout.h"

#include <algorithm>

#include "model/FrameString.h"
#include "platform/ui/CollectionView.h"

namespace velta {

using foundation::Rect;
using foundation::Size;

namespace {

// Dropping the digits a float cannot hold means the float sums in advanceCursors() start from
// exactly the numbers stored in the frames.
Rect throughFloats(const Rect& r) {
    return {double(float(r.origin.x)), double(float(r.origin.y)), double(float(r.size.width)),
            double(float(r.size.height))};
}

// Where the next section starts, from the section's placed items.
void advanceCursors(const std::vector<std::optional<ui::LayoutAttributes>>& section, bool vertical,
                    TesselLayoutPass& pass) {
    const Rect* last = nullptr;  // the first item with the greatest origin along the flow
    for (const auto& item : section) {
        if (!item) continue;
        const Rect& f = item->frame;
        // The strict comparison keeps the first of equal origins. In vertical mode, items at y 0
        // with height 300 and y 100 with height 50 move the cursor to 150, not 300.
        if (!last || (vertical ? f.origin.y > last->origin.y : f.origin.x > last->origin.x)) last = &f;
    }
    if (!last) return;
    if (vertical) {
        // Assigned rather than added, because the frames already include the old cursor.
        pass.yCursor = float(last->origin.y) + float(last->size.height);
    } else {
        pass.xCursor = float(last->origin.x) + float(last->size.width) + TesselCollectionViewWaterfallLayout::kStartX;
    }
}

}  // namespace

std::optional<Rect> TesselCollectionViewWaterfallLayout::itemFrame(const std::string& cell, double scale,
                                                                   bool vertical, float xCursor, float yCursor) {
    auto parsed = FrameString::parseCell(cell);
    if (!parsed) return std::nullopt;
    const double k = scale, x = parsed->origin.x, y = parsed->origin.y, w = parsed->size.width,
                 h = parsed->size.height;
    if (vertical) return throughFloats({k * x, k * y + double(yCursor), k * w, k * h});
    // The growth is applied before scaling, so it scales too. With scale 2 and the cursor at 20,
    // "10_10_50_50" gives x = 2 * 3 + 20 = 26, y = 6 and a side of 2 * 64 = 128.
    return throughFloats({k * (x - kGrowth) + double(xCursor), k * (y - kGrowth), k * (w + 2 * kGrowth),
                          k * (h + 2 * kGrowth)});
}

TesselLayoutPass TesselCollectionViewWaterfallLayout::layOut(const std::vector<std::vector<std::string>>& frames,
                                                             const std::vector<int>& itemCounts, double scale,
                                                             bool vertical) {
    TesselLayoutPass pass;
    for (size_t s = 0; s < itemCounts.size(); ++s) {
        // All slots exist as nullopt from the start, so an item that is not placed still keeps its
        // index. A negative count is treated as zero.
        auto& section = pass.sections.emplace_back(size_t(std::max(0, itemCounts[s])));
        const std::vector<std::string>* cells = s < frames.size() ? &frames[s] : nullptr;
        for (size_t i = 0; i < section.size(); ++i) {
            // Every later item would lack a string as well, so the loop ends; an unreadable string
            // below skips only its own item.
            if (!cells || i >= cells->size()) break;  // more items than cell strings
            auto frame = itemFrame((*cells)[i], scale, vertical, pass.xCursor, pass.yCursor);
            if (!frame) continue;
            section[i] = ui::LayoutAttributes::cell({int(s), int(i)}, *frame);
            // This list has no gaps, so after a skipped item its indexes no longer match the item
            // numbers.
            pass.all.push_back(*section[i]);
        }
        // The cursors move only after the whole section, so its items share one offset.
        advanceCursors(section, vertical, pass);
    }
    for (size_t i = 0; i < pass.all.size(); ++i) {
        // 45 placed items give groups for 0-19, 20-39 and 40-44. Index 0 opens the first group, so
        // back() is never called on an empty list.
        if (i % kGroupLength == 0) pass.groups.push_back(pass.all[i].frame);
        else pass.groups.back() = ui::rectUnion(pass.groups.back(), pass.all[i].frame);
    }
    return pass;
}

// ---- Waterfall settings

template <class T>
void TesselCollectionViewWaterfallLayout::change(T& field, const T& value) {
    // Setting the same value again costs no new layout pass.
    if (field == value) return;
    field = value;
    invalidateLayout();
}

void TesselCollectionViewWaterfallLayout::setColumnCount(long v) { change(columnCount_, v); }
void TesselCollectionViewWaterfallLayout::setMinimumColumnSpacing(double v) { change(minimumColumnSpacing_, v); }
void TesselCollectionViewWaterfallLayout::setMinimumInteritemSpacing(double v) { change(minimumInteritemSpacing_, v); }
void TesselCollectionViewWaterfallLayout::setHeaderHeight(double v) { change(headerHeight_, v); }
void TesselCollectionViewWaterfallLayout::setFooterHeight(double v) { change(footerHeight_, v); }
void TesselCollectionViewWaterfallLayout::setHeaderInset(foundation::EdgeInsets v) { change(headerInset_, v); }
void TesselCollectionViewWaterfallLayout::setFooterInset(foundation::EdgeInsets v) { change(footerInset_, v); }
void TesselCollectionViewWaterfallLayout::setSectionInset(foundation::EdgeInsets v) { change(sectionInset_, v); }
void TesselCollectionViewWaterfallLayout::setItemRenderDirection(TesselCollectionViewWaterfallLayoutItemRenderDirection v) {
    change(itemRenderDirection_, v);
}

// Writes the fields directly instead of through the setters, so reloadLayout() invalidates once
// rather than per setting.
void TesselCollectionViewWaterfallLayout::applyDefaults() {
    columnCount_ = 2;
    minimumColumnSpacing_ = 10;
    minimumInteritemSpacing_ = 10;
    headerHeight_ = 0;
    footerHeight_ = 0;
    headerInset_ = footerInset_ = sectionInset_ = {};
    itemRenderDirection_ = TesselCollectionViewWaterfallLayoutItemRenderDirection::ShortestFirst;
}

void TesselCollectionViewWaterfallLayout::reloadLayout() {
    invalidateLayout();
    // Until the next prepare(), a vertical layout reports a content height of 0, while the placed
    // frames stay as they were.
    pass_.yCursor = 0;
    applyDefaults();
}

// ---- The pass and the answers

void TesselCollectionViewWaterfallLayout::prepare() {
    std::vector<int> counts;
    const int sections = numberOfSections();
    for (int s = 0; s < sections; ++s) counts.push_back(numberOfItems(s));
    hasSections_ = sections > 0;
    // The whole pass is replaced, so the cursors start again at 20 and 0 and nothing carries over
    // from the previous one.
    pass_ = layOut(arrFrames, counts, scale_ratio, isVertical);
}

Size TesselCollectionViewWaterfallLayout::collectionViewContentSize() const {
    // Without this test a horizontal layout with no sections would report a width of 20, the
    // cursor's starting value.
    if (!hasSections_ || !collectionView()) return {};
    Size view = collectionView()->bounds().size;
    if (isVertical) return {view.width, double(pass_.yCursor)};
    return {double(pass_.xCursor), view.height};
}

std::vector<ui::LayoutAttributes> TesselCollectionViewWaterfallLayout::layoutAttributesForElements(const Rect& rect) const {
    std::vector<ui::LayoutAttributes> found;
    const auto& groups = pass_.groups;
    auto meets = [&](const Rect& g) { return ui::rectsIntersect(g, rect); };
    auto first = std::find_if(groups.begin(), groups.end(), meets);
    if (first == groups.end()) return found;
    // base() points one past the last group that meets the rectangle, hence the - 1. The search
    // cannot fail, since a first match was found above.
    auto last = std::find_if(groups.rbegin(), groups.rend(), meets).base() - 1;
    size_t begin = size_t(first - groups.begin()) * kGroupLength;
    // The last group may be short: with 45 items and groups 1 to 2 matching, the range is 20 to
    // min(45, 60) = 45.
    size_t end = std::min(pass_.all.size(), size_t(last - groups.begin() + 1) * kGroupLength);
    // Groups between the two matches may miss the rectangle, and a union covers more than its
    // items, so each item is tested itself.
    for (size_t i = begin; i < end; ++i)
        if (ui::rectsIntersect(pass_.all[i].frame, rect)) found.push_back(pass_.all[i]);
    return found;
}

std::optional<ui::LayoutAttributes> TesselCollectionViewWaterfallLayout::layoutAttributesForItem(ui::IndexPath path) const {
    // Negative indexes are rejected before the casts to size_t, which would turn them into huge
    // values.
    if (path.section < 0 || path.item < 0 || size_t(path.section) >= pass_.sections.size()) return std::nullopt;
    const auto& section = pass_.sections[size_t(path.section)];
    if (size_t(path.item) >= section.size()) return std::nullopt;
    return section[size_t(path.item)];
}

std::optional<ui::LayoutAttributes> TesselCollectionViewWaterfallLayout::layoutAttributesForSupplementaryView(
    const std::string&, ui::IndexPath) const {
    return std::nullopt;
}

bool TesselCollectionViewWaterfallLayout::shouldInvalidateLayoutForBoundsChange(const Rect& oldBounds,
                                                                                const Rect& newBounds) const {
    // Scrolling changes only the origin of the bounds and so keeps the pass. A new height needs no
    // pass either, since the content size reads the bounds when asked.
    return oldBounds.size.width != newBounds.size.width;
}

}  // namespace velta
