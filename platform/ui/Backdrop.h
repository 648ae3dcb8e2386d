#pragma once
// The dimmed view behind a sheet or an alert; a tap on the backdrop itself
// (not on what it holds) runs onTap.

#include <functional>

#include "platform/ui/View.h"

namespace ui {

class Backdrop : public View {
public:
    using View::View;
    const char* className() const override { return "Backdrop"; }
    std::function<void()> onTap;
    void touchesEnded(const TouchSet& touches, const Event&) override {
        if (onTap && !touches.empty() && touches.front()->view().get() == this) onTap();
    }
};

}  // namespace ui
