/*
 * Stores title attributes by state, once per item and once shared by all items, and looks them up
 * in that order at each call.
 */
#include "platform/ui/TabBarItem.h"

namespace ui {

void TabBarItemAppearance::setTitleTextAttributes(graphics::TextAttributes attributes, unsigned state) {
    titleAttributes_[state] = std::move(attributes);
}

std::optional<graphics::TextAttributes> TabBarItemAppearance::titleTextAttributesForState(unsigned state) const {
    // Matches the exact state value; a combination of states doesn't fall back to its parts.
    auto it = titleAttributes_.find(state);
    if (it == titleAttributes_.end()) return std::nullopt;
    return it->second;
}

TabBarItem::TabBarItem(std::string title, graphics::ImagePtr image, int tag)
    : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

TabBarItemAppearance& TabBarItem::appearance() {
    static TabBarItemAppearance shared;
    return shared;
}

void TabBarItem::setTitleTextAttributes(graphics::TextAttributes attributes, unsigned state) {
    own_.setTitleTextAttributes(std::move(attributes), state);
}

std::optional<graphics::TextAttributes> TabBarItem::titleTextAttributesForState(unsigned state) const {
    // An own entry replaces the shared one whole; their attributes aren't merged, and an empty own
    // set still counts.
    if (auto own = own_.titleTextAttributesForState(state)) return own;
    return appearance().titleTextAttributesForState(state);
}

}  // namespace ui
