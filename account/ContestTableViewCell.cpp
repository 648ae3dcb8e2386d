/*
 * Holds a read-only text view inside side margins and reports the height its text needs at a given
 * width.
 */
#include "account/ContestTableViewCell.h"

namespace velta {

namespace {
constexpr double kContestMargin = 16;
}

ContestTableViewCell::ContestTableViewCell(foundation::Rect frame) : ui::TableViewCell(frame) {
    textView = std::make_shared<ui::TextView>(
        foundation::Rect{kContestMargin, 0, frame.width() - 2 * kContestMargin, frame.height()});
    textView->setEditable(false);
    textView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    contentView()->addSubview(textView);
}

foundation::Size ContestTableViewCell::sizeThatFits(foundation::Size size) const {
    // At width 390 the text is measured at 358, with 1e6 as a practically unlimited height; text
    // 500 high gives a row of 516.
    auto text = textView->sizeThatFits({size.width - 2 * kContestMargin, 1e6});
    return {size.width, text.height + kContestMargin};
}

}  // namespace velta
