#pragma once
// One table row of a sectioned home-style screen holding a horizontal
// tile collection (`cvSub`, tagged by its owner) on `viewBg`, inset by
// the four margin constants.

#include "kit/HomeRowOutlets.h"
#include "platform/ui/TableViewCell.h"

namespace velta {

class HomeTableViewCell : public ui::TableViewCell, public HomeRowOutlets {
public:
    explicit HomeTableViewCell(foundation::Rect frame = {0, 0, 390, 160});
    const char* className() const override { return "HomeTableViewCell"; }

    // cvSub, viewBg and the four margins come from HomeRowOutlets.
};

}  // namespace velta
