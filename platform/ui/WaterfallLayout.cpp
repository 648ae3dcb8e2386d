/*
 * Places cells of differing heights in equal columns, always filling the shortest. prepare() gets
 * the column count and margin from columnsFor(), walks sections and items in order with one
 * running bottom per column, then hands the cells and the content size to setElements() in one go.
 */
#include "platform/ui/WaterfallLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CollectionView.h"

namespace ui {

WaterfallLayout::Columns WaterfallLayout::columnsFor(double width) const {
    // An item wider than the view (or no width at all) still gets one column,
    // at the left edge.
    if (!(itemWidth_ > 0) || itemWidth_ > width) return {1, 0};
    int n = std::max(1, int(std::floor(width / itemWidth_)));
    // A width of 320 with items 100 wide gives n = 3 and a margin of (320 - 300) / 4 = 5.
    return {n, (width - n * itemWidth_) / (n + 1)};
}

void WaterfallLayout::prepare() {
    double viewWidth = viewSize().width;
    double width = std::max(0.0, viewWidth - sectionInset_.left - sectionInset_.right);
    Columns cols = columnsFor(width);
    double w = itemWidth_ > 0 ? itemWidth_ : 0;
    auto d = delegate();
    std::vector<LayoutAttributes> elements;
    double y = 0;
    int sections = numberOfSections();
    for (int s = 0; s < sections; ++s) {
        double top = y + sectionInset_.top;
        std::vector<double> bottoms(size_t(cols.count), top);
        int items = numberOfItems(s);
        for (int i = 0; i < items; ++i) {
            auto shortest = std::min_element(bottoms.begin(), bottoms.end());  // first of equals: leftmost
            size_t c = size_t(shortest - bottoms.begin());
            double h = d ? d->heightForItem(*collectionView(), *this, {s, i}) : 0;
            // A NaN or infinite height would spoil the running bottoms of everything below it.
            if (!std::isfinite(h) || h < 0) h = 0;
            double x = sectionInset_.left + cols.margin + double(c) * (w + cols.margin);
            double itemY = *shortest + cols.margin;
            elements.push_back(LayoutAttributes::cell({s, i}, {x, itemY, w, h}));
            *shortest = itemY + h;
        }
        // A section without items still takes its insets and one margin.
        y = *std::max_element(bottoms.begin(), bottoms.end()) + cols.margin + sectionInset_.bottom;
    }
    setElements(std::move(elements), {viewWidth, y});
}

}  // namespace ui
