#pragma once
// The two chained animations an editor plays when a tool panel takes the
// place of what it opens over, and back: `leaving` shrinks to 0.8 and fades
// out, then `arriving` grows back from 0.8 and fades in; `done` runs once
// both have finished. `arriving` is brought to the front of its parent.

#include <functional>

#include "platform/ui/View.h"

namespace velta {

void swapPanelViews(const ui::ViewPtr& leaving, const ui::ViewPtr& arriving, double seconds,
                    std::function<void()> done = {});

}  // namespace velta
