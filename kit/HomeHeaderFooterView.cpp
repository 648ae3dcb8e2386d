#include "kit/HomeHeaderFooterView.h"

namespace velta {

HomeHeaderFooterView::HomeHeaderFooterView(foundation::Rect frame) : ui::TableHeaderFooterView(frame) {
    const double w = frame.width(), h = frame.height();
    seperatorLine = std::make_shared<ui::View>(foundation::Rect{16, 0, w - 32, 0.5});
    seperatorLine->setBackgroundColor(graphics::Color::white(0.85));
    seperatorLine->setAutoresizingMask(ui::FlexibleWidth);
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{16, 0, w - 132, h});
    lblTitle->setFont(graphics::Font("CircularStd-Black", 20));
    lblTitle->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    btnSettings = std::make_shared<ui::Button>(foundation::Rect{w - 108, (h - 32) / 2, 92, 32});
    btnSettings->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleTopMargin | ui::FlexibleBottomMargin);
    // The button lives inside the header, which is there whenever it is tapped.
    btnSettings->addTarget(ui::TouchUpInside, [this](ui::Control&, ui::ControlEvent) { toggleOpen(); });
    addSubview(seperatorLine);
    addSubview(lblTitle);
    addSubview(btnSettings);
}

void HomeHeaderFooterView::toggleOpen() {
    if (auto target = delegate.lock()) target->sectionHeaderView(*this, section);
}

}  // namespace velta
