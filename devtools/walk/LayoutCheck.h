#pragma once
// What a person sees wrong in a screen's layout, read from the window's
// view tree once it has settled:
//   - a control, scroll view or collection cell taking touches that shows in
//     part only: it reaches past the screen's edge (or past an ancestor that
//     clips it) while some of it shows. Inside a scroll view the scroll
//     view's content area counts instead of the screen, since scrolling
//     brings it in;
//   - a label whose text is cut: taller than the label, running past the
//     label's edge where it clips, or reaching past the screen or a clipping
//     ancestor while some of it shows.
// Hidden views, fully transparent ones and views wholly out of sight (a
// panel waiting below the screen) are not looked at.

#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace walk {

// One line per fault of the views inside `screen` (a view of the window):
// what the view is ("Button \"Save\""), where it is, and how it is cut.
std::vector<std::string> layoutFaults(const ui::Window& window, const ui::View& screen);

}  // namespace walk
