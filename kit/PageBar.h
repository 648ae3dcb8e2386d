#pragma once
// The bar at the top of the white list pages (store, store lists, template
// catalogue screens): a "‹" back button at the left and a centred black
// title between the bar's buttons, `top` points below the window's top.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace velta {

constexpr double kPageBarHeight = 44;

// A white page of the default screen size.
std::shared_ptr<ui::View> makeWhitePage();

// The back chevron, named `accessibility` for the walk program when given.
std::shared_ptr<ui::Button> addPageBackButton(ui::View& parent, double top, const std::string& accessibility = "");

// A black "Back" title button at `frame`.
std::shared_ptr<ui::Button> addTextBackButton(ui::View& parent, foundation::Rect frame);

// The centred title, keeping 60 points clear at each side.
std::shared_ptr<ui::Label> addPageTitle(ui::View& parent, double top, const std::string& text = "");

// The large black "CircularStd-Black" 32 heading of a list page, 16 points
// in from each side, kLargePageTitleHeight tall from `top`.
constexpr double kLargePageTitleHeight = 50;
std::shared_ptr<ui::Label> addLargePageTitle(ui::View& parent, double top, const std::string& text);

// `view` across the whole width of `parent` from `top` down to its bottom,
// placed now and again on every layout.
void fillBelow(ui::View& parent, const ui::ViewPtr& view, double top);

// A white "CircularStd-Book" 17 title button for the dark bars and panels of
// the editing screens, named by its title for the walk program.
std::shared_ptr<ui::Button> makeBarTitleButton(const std::string& title, foundation::Rect frame);

}  // namespace velta
