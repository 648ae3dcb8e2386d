/*
 * Builds one cell that serves as either a list row or an editor row. All six subviews exist from
 * the start, and showListRow and showEditorRow switch between the two sets by hiding one.
 * sizeThatFits picks the height by whether tfLabel is hidden, while layoutSubviews places both
 * sets every time, so the two methods must use the same measures.
 */
#include "account/FAQTableViewCell.h"

#include <algorithm>

namespace velta {

namespace {

constexpr double kFAQMargin = 16;
constexpr double kTitleHeight = 24;
constexpr double kFAQFieldHeight = 40;
constexpr double kEditorHeight = 240;

}  // namespace

FAQTableViewCell::FAQTableViewCell(foundation::Rect frame) : ui::TableViewCell(frame) {
    txtLabel = std::make_shared<ui::Label>();
    detailLabel = std::make_shared<ui::Label>();
    detailLabel->setNumberOfLines(0);
    // Stays hidden in both states: neither of the switching methods touches it, and layoutSubviews
    // gives it no frame.
    imgView = std::make_shared<ui::ImageView>();
    imgView->setHidden(true);
    btnCopy = std::make_shared<ui::Button>();
    btnCopy->setTitle("Copy");
    btnCopy->setTitleFont(graphics::Font("CircularStd-Bold", 12));
    btnCopy->setTitleColor(graphics::Color::whiteColor());
    btnCopy->setBackgroundColor(graphics::Color::rgba(0.87, 0.11, 0.36));
    tfLabel = std::make_shared<ui::TextField>();
    tfLabel->setPlaceholder("Title");
    tfLabel->setAccessibilityLabel("Group Title");
    tvDetailLabel = std::make_shared<ui::TextView>();
    tvDetailLabel->setAccessibilityLabel("Group Tags");
    for (const ui::ViewPtr& view : std::initializer_list<ui::ViewPtr>{txtLabel, detailLabel, imgView, btnCopy, tfLabel,
                                                                       tvDetailLabel})
        contentView()->addSubview(view);
    // A new cell starts as a list row, so an editor has to call showEditorRow itself.
    showListRow();
}

void FAQTableViewCell::showListRow() {
    for (const ui::ViewPtr& view : std::initializer_list<ui::ViewPtr>{txtLabel, detailLabel, btnCopy}) view->setHidden(false);
    tfLabel->setHidden(true);
    tvDetailLabel->setHidden(true);
}

void FAQTableViewCell::showEditorRow() {
    for (const ui::ViewPtr& view : std::initializer_list<ui::ViewPtr>{txtLabel, detailLabel, btnCopy}) view->setHidden(true);
    tfLabel->setHidden(false);
    tvDetailLabel->setHidden(false);
}

foundation::Size FAQTableViewCell::sizeThatFits(foundation::Size size) const {
    // The editor row has a fixed height, whatever its text. Hiding or showing tfLabel directly
    // therefore changes the measured height too.
    if (!tfLabel->isHidden()) return {size.width, kEditorHeight};
    // Takes off three margins (left, right and between text and button) and the button's width of
    // 60: 390 leaves 282. With tags 40 high the row is then 16 + 24 + 4 + 40 + 16 = 100. The max
    // keeps a cell that is still narrow or empty from giving a negative width.
    const double textWidth = std::max(0.0, size.width - 3 * kFAQMargin - kCopySide * 2);
    const double detail = detailLabel->sizeThatFits({textWidth, 10000}).height;
    return {size.width, kFAQMargin + kTitleHeight + 4 + detail + kFAQMargin};
}

void FAQTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    // Must equal the width used in sizeThatFits, or the tags would wrap differently from how they
    // were measured and no longer fit the row.
    const double textWidth = std::max(0.0, size.width - 3 * kFAQMargin - kCopySide * 2);
    txtLabel->setFrame({kFAQMargin, kFAQMargin, textWidth, kTitleHeight});
    detailLabel->setFrame({kFAQMargin, kFAQMargin + kTitleHeight + 4, textWidth,
                           std::max(0.0, size.height - 2 * kFAQMargin - kTitleHeight - 4)});
    // Centred vertically at the right margin: in a cell of 390 by 100 it sits at x 314, y 35, 16
    // points after the text ends at 298.
    btnCopy->setFrame({size.width - kFAQMargin - kCopySide * 2, (size.height - kCopySide) / 2, kCopySide * 2, kCopySide});
    tfLabel->setFrame({kFAQMargin, kFAQMargin, size.width - 2 * kFAQMargin, kFAQFieldHeight});
    // Takes what the title field leaves: in a row 240 high it starts at 64 and is 160 high.
    tvDetailLabel->setFrame({kFAQMargin, kFAQMargin + kFAQFieldHeight + 8, size.width - 2 * kFAQMargin,
                             std::max(0.0, size.height - 2 * kFAQMargin - kFAQFieldHeight - 8)});
}

}  // namespace velta
