#include "kit/HomeHeaderFooterView.h"

#include <algorithm>

namespace velta {

HomeHeaderFooterView::HomeHeaderFooterView(foundation::Rect frame) : ui::TableHeaderFooterView(frame) {
    // Placed from the header's size whenever it lays out: a header made
    // before its table had its width still fits once it has it.
    using foundation::Rect;
    using foundation::Size;
    seperatorLine = std::make_shared<ui::View>();
    seperatorLine->setBackgroundColor(graphics::Color::white(0.85));
    seperatorLine->setFrameRule([](Size s) { return Rect{16, 0, std::max(0.0, s.width - 32), 0.5}; });
    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setFont(graphics::Font("CircularStd-Black", 20));
    lblTitle->setFrameRule([](Size s) { return Rect{16, 0, std::max(0.0, s.width - 132), s.height}; });
    btnSettings = std::make_shared<ui::Button>();
    btnSettings->setFrameRule([](Size s) { return Rect{std::max(0.0, s.width - 108), (s.height - 32) / 2, 92, 32}; });
    // The button lives inside the header, which is there whenever it is tapped.
    btnSettings->addTarget(ui::TouchUpInside, [this](ui::Control&, ui::ControlEvent) { toggleOpen(); });
    addSubview(seperatorLine);
    addSubview(lblTitle);
    addSubview(btnSettings);
    setNeedsLayout();
    layoutIfNeeded();
}

void HomeHeaderFooterView::toggleOpen() {
    if (auto target = delegate.lock()) target->sectionHeaderView(*this, section);
}

}  // namespace velta
