#pragma once
// The page-snapping layout of the store home's banner rows: a flow layout
// that comes to rest on whole pages when a drag ends, one item per page by
// default. With the page length L = (item length along the axis + line
// spacing) x numberOfItemsPerPage, p = the current offset / L and v the
// release velocity along the axis:
//   v = 0: page = p rounded (halves away from zero);
//   v > 0: page = floor(p) + 1 + floor(v / velocityThresholdPerPage);
//   v < 0: page = ceil(p) - 1 + ceil(v / velocityThresholdPerPage).
// The target is page x L along the axis and 0 across it; section insets are
// not added. So a fling at velocity 5 from 2.3 pages lands on page 5, and a
// release without velocity at 2.5 pages on page 3.

#include "platform/ui/PagingFlowLayout.h"

namespace velta {

class PagingCollectionViewLayout : public ui::PagingFlowLayout {
public:
    PagingCollectionViewLayout() {
        setVelocityThresholdPerPage(2.0);
        setNumberOfItemsPerPage(1.0);
    }
};

}  // namespace velta
