#pragma once
// The one row of the contest rules: a text view that is as high as its
// text needs.

#include <memory>

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

namespace velta {

class ContestTableViewCell : public ui::TableViewCell {
public:
    explicit ContestTableViewCell(foundation::Rect frame = {0, 0, 390, 400});
    const char* className() const override { return "ContestTableViewCell"; }

    std::shared_ptr<ui::TextView> textView;

    foundation::Size sizeThatFits(foundation::Size size) const override;
};

}  // namespace velta
