#pragma once
// Builds a shared cell's outlet: a new view of type V added to `parent`
// with a frame rule that places it from the parent's size. Screens that
// want another arrangement give the outlet a rule of their own.

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/ui/View.h"

namespace velta {

template <class V>
std::shared_ptr<V> makeCellOutlet(ui::View& parent, ui::View::FrameRule rule, bool hidden = false) {
    auto view = std::make_shared<V>();
    view->setFrameRule(std::move(rule));
    view->setHidden(hidden);
    parent.addSubview(view);
    return view;
}

}  // namespace velta
