#pragma once
// What a person sees wrong in a screen's layout, read from the window's
// view tree once it has settled:
//   - a control, scroll view or collection cell taking touches that shows in
//     part only: it reaches past the screen's edge (or past an ancestor that
//     clips it) while some of it shows. Inside a scroll view the scroll
//     view's content area counts instead of the screen, since scrolling
//     brings it in;
//   - a label whose text is cut: taller than the label, a line shortened
//     to fit (a label of several lines that ends its last in an ellipsis
//     is a preview of a longer text, made so), running past the label's
//     edge where it clips, or reaching past the screen or a clipping
//     ancestor while some of it shows; a button whose title runs past its
//     edge;
//   - a label's text or a button's title running over a picture beside it:
//     an image view or a button picture of the same superview that covers
//     part of the text, or lies above it. A picture wholly behind the text
//     is a backdrop, judged by the contrast rule;
//   - a text whose contrast with what is drawn behind it is under 3:1: the
//     text colour (with the view's and its ancestors' alpha) against each
//     point beneath the text's box (the view's own background colour over
//     what its superviews and earlier siblings draw), as (L1 + 0.05) /
//     (L2 + 0.05) of their relative luminances; a quarter of the points or
//     more under 3:1 is a fault.
// Hidden views, fully transparent ones and views wholly out of sight (a
// panel waiting below the screen) are not looked at.

#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/Window.h"

namespace walk {

// One line per fault of the views inside `screen` (a view of the window):
// what the view is ("Button \"Save\""), where it is, and what is wrong.
std::vector<std::string> layoutFaults(const ui::Window& window, const ui::View& screen);

// The contrast ratio of two opaque colours, from 1 (the same luminance) to 21.
double contrastRatio(graphics::Color a, graphics::Color b);

}  // namespace walk
