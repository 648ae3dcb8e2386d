#pragma once
// A bar of BarButtonItems laid out left to right (8 pt margins and gaps;
// flexible spaces share what is left). It is a plain view, so it also
// serves as a text input's keyboard accessory bar.
//
// Items are kept in order: insertItem puts one at an index (clamped to the
// end), removeItem takes one out (an item not in the bar, or an index past
// the end, changes nothing). A button's tap runs its item's action; a
// disabled item's button ignores taps. Changing an item's fields takes
// effect on the next setItems/insert/remove or reloadItems().

#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace ui {

class Toolbar : public View {
public:
    explicit Toolbar(foundation::Rect frame = {});
    const char* className() const override { return "Toolbar"; }

    const std::vector<BarButtonItemPtr>& items() const { return items_; }
    void setItems(std::vector<BarButtonItemPtr> items);
    void insertItem(BarButtonItemPtr item, size_t index);
    void removeItem(const BarButtonItem* item);
    void removeItemAt(size_t index);
    void reloadItems();

    graphics::Color tintColor() const { return tint_; }
    void setTintColor(graphics::Color color);
    // The button showing `item` (null for spaces and items not in the bar).
    std::shared_ptr<Button> buttonFor(const BarButtonItem* item) const;

    static constexpr double height = 44, margin = 8, gap = 8;
    foundation::Size sizeThatFits(foundation::Size size) const override;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<Button> makeButton(const BarButtonItemPtr& item);
    double naturalWidth(size_t index) const;

    std::vector<BarButtonItemPtr> items_;
    std::vector<std::shared_ptr<Button>> buttons_;  // parallel to items_; null for spaces
    graphics::Color tint_ = graphics::Color::rgba(0, 122.0 / 255, 1);
};

using ToolbarPtr = std::shared_ptr<Toolbar>;

}  // namespace ui
