#include "account/FAQTableViewCell.h"

#include <algorithm>

namespace velta {

namespace {

constexpr double kMargin = 16;
constexpr double kTitleHeight = 24;
constexpr double kFieldHeight = 40;
constexpr double kEditorHeight = 240;

}  // namespace

FAQTableViewCell::FAQTableViewCell(foundation::Rect frame) : ui::TableViewCell(frame) {
    txtLabel = std::make_shared<ui::Label>();
    detailLabel = std::make_shared<ui::Label>();
    detailLabel->setNumberOfLines(0);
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
    if (!tfLabel->isHidden()) return {size.width, kEditorHeight};
    const double textWidth = std::max(0.0, size.width - 3 * kMargin - kCopySide * 2);
    const double detail = detailLabel->sizeThatFits({textWidth, 10000}).height;
    return {size.width, kMargin + kTitleHeight + 4 + detail + kMargin};
}

void FAQTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const double textWidth = std::max(0.0, size.width - 3 * kMargin - kCopySide * 2);
    txtLabel->setFrame({kMargin, kMargin, textWidth, kTitleHeight});
    detailLabel->setFrame({kMargin, kMargin + kTitleHeight + 4, textWidth,
                           std::max(0.0, size.height - 2 * kMargin - kTitleHeight - 4)});
    btnCopy->setFrame({size.width - kMargin - kCopySide * 2, (size.height - kCopySide) / 2, kCopySide * 2, kCopySide});
    tfLabel->setFrame({kMargin, kMargin, size.width - 2 * kMargin, kFieldHeight});
    tvDetailLabel->setFrame({kMargin, kMargin + kFieldHeight + 8, size.width - 2 * kMargin,
                             std::max(0.0, size.height - 2 * kMargin - kFieldHeight - 8)});
}

}  // namespace velta
