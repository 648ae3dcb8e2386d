/*
 * Turns a list of items into a row of buttons and spaces. Each change to the list rebuilds the
 * buttons, one entry per item with null for spaces, and requests layout, which places them by the
 * same index. Measuring and layout share one width rule, so the size the bar asks for matches what
 * its items take up. A tap goes back from the button to its item's action.
 */
#include "platform/ui/Toolbar.h"

#include <algorithm>

namespace ui {

using foundation::Rect;
using foundation::Size;

// ---- Items

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title = std::move(title);
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(graphics::ImagePtr image, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image = std::move(image);
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
    auto item = std::make_shared<BarButtonItem>();
    item->kind = Kind::FixedSpace;
    item->width = std::max(0.0, width);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
    auto item = std::make_shared<BarButtonItem>();
    item->kind = Kind::FlexibleSpace;
    return item;
}

// ---- The bar

Toolbar::Toolbar(Rect frame) : View(frame) { setBackgroundColor(graphics::Color::white(0.97)); }

void Toolbar::setItems(std::vector<BarButtonItemPtr> items) {
    // Nulls go first because rebuilding and measuring dereference every item.
    std::erase(items, nullptr);
    items_ = std::move(items);
    reloadItems();
}

void Toolbar::insertItem(BarButtonItemPtr item, size_t index) {
    if (!item) return;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), std::move(item));
    reloadItems();
}

void Toolbar::removeItem(const BarButtonItem* item) {
    // Matches by identity and stops at the first hit, so an item inserted twice loses only its
    // earlier place.
    auto it = std::find_if(items_.begin(), items_.end(), [&](auto& i) { return i.get() == item; });
    if (it != items_.end()) removeItemAt(static_cast<size_t>(it - items_.begin()));
}

void Toolbar::removeItemAt(size_t index) {
    if (index >= items_.size()) return;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    reloadItems();
}

void Toolbar::reloadItems() {
    for (auto& b : buttons_)
        if (b) b->removeFromSuperview();
    buttons_.clear();
    // Spaces get a null entry so that an index means the same item in both lists.
    for (auto& item : items_) buttons_.push_back(item->kind == BarButtonItem::Kind::Button ? makeButton(item) : nullptr);
    setNeedsLayout();
    setNeedsDisplay();
}

std::shared_ptr<Button> Toolbar::makeButton(const BarButtonItemPtr& item) {
    auto button = std::make_shared<Button>();
    if (item->image) button->setImage(item->image);
    else button->setTitle(item->title);
    button->setTitleColor(tint_);
    button->setEnabled(item->enabled);
    button->setTag(item->tag);
    // A weak reference keeps the button from extending its item's life. Locking it at tap time
    // holds the item while its action runs, even if that action takes it out of the bar.
    std::weak_ptr<BarButtonItem> weak = item;
    button->addTarget(TouchUpInside, [weak](Control&, ControlEvent) {
        auto i = weak.lock();
        // Reads the item as it is now, so clearing its enabled flag stops taps even before the
        // buttons are rebuilt.
        if (i && i->enabled && i->action) i->action(*i);
    });
    addSubview(button);
    return button;
}

void Toolbar::setTintColor(graphics::Color color) {
    tint_ = color;
    // Recolours the existing buttons in place; later ones pick up the stored tint when they are
    // made.
    for (auto& b : buttons_)
        if (b) b->setTitleColor(color);
}

std::shared_ptr<Button> Toolbar::buttonFor(const BarButtonItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return buttons_[i];
    return nullptr;
}

// ---- Layout

double Toolbar::naturalWidth(size_t i) const {
    const auto& item = *items_[i];
    switch (item.kind) {
        case BarButtonItem::Kind::FixedSpace: return item.width;
        case BarButtonItem::Kind::FlexibleSpace: return 0;
        case BarButtonItem::Kind::Button: break;
    }
    if (item.width > 0) return item.width;
    // With no explicit width, a button gets its content plus 8, but at least 44 - 8 = 36: content
    // 20 wide gives 36, content 50 wide gives 58.
    return std::max(height - gap, buttons_[i]->sizeThatFits({0, height}).width + gap);
}

Size Toolbar::sizeThatFits(Size size) const {
    double width = 2 * margin;
    for (size_t i = 0; i < items_.size(); ++i) width += naturalWidth(i) + (i ? gap : 0);
    return {std::max(width, size.width), height};
}

void Toolbar::layoutSubviews() {
    Rect b = bounds();
    double used = 2 * margin;
    size_t flexible = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        used += naturalWidth(i) + (i ? gap : 0);
        flexible += items_[i]->kind == BarButtonItem::Kind::FlexibleSpace;
    }
    // In a 320 wide bar with two 60 wide buttons around one flexible space, used is 16 + 60 + 8 +
    // 68 = 152 and the share is 168. The buttons then start at 8 and 252, and the last ends at
    // 312. When the items overflow, the share is 0 and they run past the right edge.
    double share = flexible ? std::max(0.0, b.width() - used) / double(flexible) : 0;
    double x = b.minX() + margin;
    for (size_t i = 0; i < items_.size(); ++i) {
        double w = naturalWidth(i) + (items_[i]->kind == BarButtonItem::Kind::FlexibleSpace ? share : 0);
        if (buttons_[i]) buttons_[i]->setFrame({x, b.minY(), w, b.height()});
        x += w + gap;
    }
}

}  // namespace ui
