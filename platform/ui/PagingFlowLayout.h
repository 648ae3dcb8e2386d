#pragma once
// A flow layout that comes to rest on whole pages when a drag ends. The
// page length L is (the first item's length along the scrolling direction
// + the line spacing) x numberOfItemsPerPage. With p = the current offset
// / L and v the release velocity along the axis (points per millisecond):
//   v = 0: page = p rounded (halves away from zero);
//   v > 0: page = floor(p) + 1 + floor(v / velocityThresholdPerPage);
//   v < 0: page = ceil(p) - 1 + ceil(v / velocityThresholdPerPage).
// The target is page x L along the axis and 0 across it (the scroll view
// keeps it within the content).

#include "platform/ui/FlowLayout.h"

namespace ui {

class PagingFlowLayout : public FlowLayout {
public:
    double velocityThresholdPerPage() const { return velocityThreshold_; }
    void setVelocityThresholdPerPage(double v) { velocityThreshold_ = v; }
    double numberOfItemsPerPage() const { return itemsPerPage_; }
    void setNumberOfItemsPerPage(double n) { itemsPerPage_ = n; }

    // The page length L (0 without items).
    double pageLength() const;
    foundation::Point targetContentOffset(foundation::Point proposed, foundation::Point velocity) const override;

private:
    double velocityThreshold_ = 2.0;
    double itemsPerPage_ = 1.0;
};

}  // namespace ui
