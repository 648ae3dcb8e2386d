/*
 * Builds a title-bar button from the kit's own, with its colour replaced and a callback run on
 * touch-up inside.
 */
#include "tools/gridsplit/GridSplitBar.h"

#include "kit/PageBar.h"

namespace velta::gridsplit {

ui::ButtonPtr barButton(const std::string& title, foundation::Rect frame, std::function<void()> action,
                        graphics::Color color) {
    auto button = makeBarTitleButton(title, frame);
    button->setTitleColor(color);
    button->addTarget(ui::TouchUpInside, [action = std::move(action)](ui::Control&, ui::ControlEvent) {
        // An empty std::function would throw when called, so such a tap does nothing.
        if (action) action();
    });
    return button;
}

}  // namespace velta::gridsplit
