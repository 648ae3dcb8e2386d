/*
 * Free functions that build and style the parts of a page and keep no state between calls. Most
 * add the new view to the given parent; makeWhitePage and makeBarTitleButton leave that to the
 * caller. Buttons get a fixed frame, while titles and the filling view get a frame rule that works
 * out their place from the parent's size. No button is given an action here, so the caller
 * attaches one to the returned button.
 */
#include "kit/PageBar.h"

#include <algorithm>

#include "platform/graphics/Font.h"
#include "platform/ui/Window.h"

namespace velta {

std::shared_ptr<ui::View> makeWhitePage() {
    auto page = std::make_shared<ui::View>(foundation::Rect{{0, 0}, ui::Window::defaultScreenSize()});
    page->setBackgroundColor(graphics::Color::whiteColor());
    return page;
}

std::shared_ptr<ui::Button> addPageBackButton(ui::View& parent, double top, const std::string& accessibility) {
    // The button spans x 8 to 52, which leaves 8 points before the title that addPageTitle starts
    // at 60.
    auto back = std::make_shared<ui::Button>(foundation::Rect{8, top, 44, kPageBarHeight});
    back->setTitle("\u2039");
    back->setTitleFont(graphics::Font("CircularStd-Bold", 34));
    back->setTitleColor(graphics::Color::black());
    if (!accessibility.empty()) back->setAccessibilityValue(accessibility);
    parent.addSubview(back);
    return back;
}

std::shared_ptr<ui::Button> addTextBackButton(ui::View& parent, foundation::Rect frame) {
    auto back = std::make_shared<ui::Button>(frame);
    back->setTitle("Back");
    back->setTitleColor(graphics::Color::black());
    parent.addSubview(back);
    return back;
}

std::shared_ptr<ui::Label> addPageTitle(ui::View& parent, double top, const std::string& text) {
    using foundation::Rect;
    auto title = std::make_shared<ui::Label>();
    // Equal margins keep the text centred on the page: in a parent 390 wide the label runs from 60
    // to 330, with its middle at 195. The rule captures top by value because it is used after this
    // call has returned.
    title->setFrameRule([top](foundation::Size s) { return Rect{60, top, s.width - 120, kPageBarHeight}; });
    title->setFont(graphics::Font("CircularStd-Black", 20));
    title->setTextAlignment(graphics::TextAlignment::Center);
    title->setTextColor(graphics::Color::black());
    // Empty text leaves the label untouched, so a caller can set the title later.
    if (!text.empty()) title->setText(text);
    parent.addSubview(title);
    return title;
}

std::shared_ptr<ui::Label> addLargePageTitle(ui::View& parent, double top, const std::string& text) {
    auto title = std::make_shared<ui::Label>();
    title->setFrameRule(
        [top](foundation::Size s) { return foundation::Rect{16, top, s.width - 32, kLargePageTitleHeight}; });
    title->setFont(graphics::Font("CircularStd-Black", 32));
    title->setTextColor(graphics::Color::black());
    title->setText(text);
    parent.addSubview(title);
    return title;
}

void fillBelow(ui::View& parent, const ui::ViewPtr& view, double top) {
    // One rule serves both the immediate frame and later layouts, so the two can't drift apart.
    // The height stops at zero: a parent 40 high with top 44 gives 0, not -4.
    auto rule = [top](foundation::Size s) {
        return foundation::Rect{0, top, s.width, std::max(0.0, s.height - top)};
    };
    // The rule is applied once by hand from the parent's present bounds, so the view already has
    // its size when it is added.
    view->setFrame(rule(parent.bounds().size));
    view->setFrameRule(rule);
    parent.addSubview(view);
}

std::shared_ptr<ui::Button> makeBarTitleButton(const std::string& title, foundation::Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setAccessibilityLabel(title);
    button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    button->setTitleColor(graphics::Color::whiteColor());
    return button;
}

}  // namespace velta
