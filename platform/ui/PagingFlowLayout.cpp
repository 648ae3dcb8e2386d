/*
 * Supplies the page length and the resting offset for a collection view that stops on whole pages.
 * targetContentOffset() divides the view's current offset by pageLength() and turns that and the
 * release velocity into a page number.
 */
#include "platform/ui/PagingFlowLayout.h"

#include <cmath>

#include "platform/ui/CollectionView.h"

namespace ui {

double PagingFlowLayout::pageLength() const {
    bool vertical = scrollDirection() == ScrollDirection::Vertical;
    foundation::Size item = itemSize();
    // The first item's laid-out size wins over itemSize() when there is one.
    if (auto first = layoutAttributesForItem({0, 0})) item = first->frame.size;
    double length = (vertical ? item.height : item.width) + minimumLineSpacing();
    return length * itemsPerPage_;
}

foundation::Point PagingFlowLayout::targetContentOffset(foundation::Point proposed, foundation::Point velocity) const {
    const CollectionView* view = collectionView();
    double length = pageLength();
    // Written as a negated test so that a NaN length also falls back to the proposed offset.
    if (!view || !(length > 0)) return proposed;
    bool vertical = scrollDirection() == ScrollDirection::Vertical;
    double p = (vertical ? view->contentOffset().y : view->contentOffset().x) / length;
    double v = vertical ? velocity.y : velocity.x;
    // A threshold of zero or less counts as never reached.
    double flicks = velocityThreshold_ > 0 ? v / velocityThreshold_ : 0;
    // With length 100, offset 250 and threshold 2, p is 2.5: velocity 5 gives 2 + 1 + 2 = page 5,
    // velocity -5 gives 3 - 1 - 2 = page 0.
    double page;
    if (v == 0) page = std::round(p);
    else if (v > 0) page = std::floor(p) + 1 + std::floor(flicks);
    else page = std::ceil(p) - 1 + std::ceil(flicks);
    return vertical ? foundation::Point{0, page * length} : foundation::Point{page * length, 0};
}

}  // namespace ui
