#pragma once
// One entry of a toolbar: a button with a title or a picture and an
// action, or space between buttons (a fixed width, or a flexible share of
// what the bar has left).

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"

namespace ui {

class BarButtonItem {
public:
    enum class Kind { Button, FixedSpace, FlexibleSpace };
    using Action = std::function<void(BarButtonItem& item)>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Action action);
    static std::shared_ptr<BarButtonItem> withImage(graphics::ImagePtr image, Action action);
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);
    static std::shared_ptr<BarButtonItem> flexibleSpace();

    Kind kind = Kind::Button;
    std::string title;
    graphics::ImagePtr image;  // shown instead of the title when set
    Action action;
    double width = 0;          // fixed spaces; buttons: 0 sizes to fit
    bool enabled = true;
    int tag = 0;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

}  // namespace ui
