/*
 * Keeps the current page within the page count and draws one dot per page, centred in the bounds.
 * Taps and drawing both go through dotFrame(), so they agree on where the current dot is.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/graphics/Context.h"

namespace ui {

using foundation::Rect;
using foundation::Size;

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(pages, 0);
    // Clamps the current page again: going from 5 pages to 3 while on page 4 moves it to 2.
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int page) {
    current_ = pages_ > 0 ? std::clamp(page, 0, pages_ - 1) : 0;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) {
    pages = std::max(pages, 0);
    return {pages * kDot + std::max(pages - 1, 0) * kSpacing + 2 * kSpacing, 4 * kDot};
}

Rect PageControl::dotFrame(int page) const {
    Rect b = bounds();
    // Drops the outer padding: 3 pages give 57 - 18 = 39, so with midX at 50 the dots start at
    // 30.5, 46.5 and 62.5.
    double width = sizeForNumberOfPages(pages_).width - 2 * kSpacing;
    double x = b.midX() - width / 2 + page * (kDot + kSpacing);
    return {x, b.midY() - kDot / 2, kDot, kDot};
}

void PageControl::endTracking(const Touch& touch) {
    if (!isTouchInside() || pages_ == 0) return;
    double x = touch.locationIn(this).x;
    Rect dot = dotFrame(current_);
    int page = x >= dot.midX() ? current_ + 1 : current_ - 1;
    page = std::clamp(page, 0, pages_ - 1);
    // A tap past either end changes nothing, so no ValueChanged is sent.
    if (page == current_) return;
    setCurrentPage(page);
    sendActions(ValueChanged);
}

void PageControl::draw(graphics::Context& context, const Rect&) {
    if (pages_ == 0 || (hidesForSingle_ && pages_ == 1)) return;
    for (int i = 0; i < pages_; ++i) {
        context.setFillColor(i == current_ ? currentPageIndicatorTintColor : pageIndicatorTintColor);
        context.fillEllipse(dotFrame(i));
    }
}

}  // namespace ui
