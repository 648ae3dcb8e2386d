/*
 * Lays out a section header whose title and two buttons take their places from two adjustable
 * constants. The frame rules read the constants each time they run, so an owner moves the views by
 * changing topSpacing or btnStoreMarginRight, not their frames.
 */
#include "home/StoreHeaerCollectionReusableView.h"

namespace velta {

StoreHeaerCollectionReusableView::StoreHeaerCollectionReusableView(foundation::Rect frame)
    : ui::CollectionReusableView(frame) {
    topSpacing = std::make_shared<ui::LayoutConstant>(8);
    btnStoreMarginRight = std::make_shared<ui::LayoutConstant>(16);
    // The rules capture the shared constants rather than this view, so they hold no reference back
    // to it.
    auto top = topSpacing, right = btnStoreMarginRight;
    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setFont(graphics::Font("CircularStd-Black", 20));
    lblTitle->setFrameRule([top](foundation::Size s) {
        return foundation::Rect{16, top->constant(), s.width - 140, s.height - top->constant()};
    });
    btnStore = std::make_shared<ui::Button>();
    btnStore->setFrameRule([top, right](foundation::Size s) {
        return foundation::Rect{s.width - right->constant() - 44, top->constant(), 44, 44};
    });
    btnSettings = std::make_shared<ui::Button>();
    btnSettings->setFrameRule([top, right](foundation::Size s) {
        // 96 is two 44-point buttons and an 8-point gap. At width 390 and margin 16, settings
        // spans 278 to 322 and store 330 to 374.
        return foundation::Rect{s.width - right->constant() - 96, top->constant(), 44, 44};
    });
    viewLine = std::make_shared<ui::View>();
    viewLine->setBackgroundColor(graphics::Color::white(0.85));
    viewLine->setFrameRule([](foundation::Size s) { return foundation::Rect{16, s.height - 0.5, s.width - 32, 0.5}; });
    // viewLine is left out because its rule reads neither constant.
    for (const auto& view : std::initializer_list<ui::ViewPtr>{lblTitle, btnStore, btnSettings}) {
        top->affects(view);
        right->affects(view);
    }
    for (const auto& view : std::initializer_list<ui::ViewPtr>{lblTitle, viewLine, btnSettings, btnStore})
        addSubview(view);
}

}  // namespace velta
