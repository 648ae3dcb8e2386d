#include "platform/ui/TabBarItem.h"

namespace ui {

namespace {

std::optional<graphics::TextAttributes> find(const std::map<unsigned, graphics::TextAttributes>& byState,
                                             unsigned state) {
    auto it = byState.find(state);
    if (it == byState.end()) return std::nullopt;
    return it->second;
}

}  // namespace

void TabBarItemAppearance::setTitleTextAttributes(graphics::TextAttributes attributes, unsigned state) {
    titleAttributes_[state] = std::move(attributes);
}

std::optional<graphics::TextAttributes> TabBarItemAppearance::titleTextAttributesForState(unsigned state) const {
    return find(titleAttributes_, state);
}

TabBarItem::TabBarItem(std::string title, graphics::ImagePtr image, int tag)
    : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

TabBarItemAppearance& TabBarItem::appearance() {
    static TabBarItemAppearance shared;
    return shared;
}

void TabBarItem::setTitleTextAttributes(graphics::TextAttributes attributes, unsigned state) {
    titleAttributes_[state] = std::move(attributes);
}

std::optional<graphics::TextAttributes> TabBarItem::titleTextAttributesForState(unsigned state) const {
    if (auto own = find(titleAttributes_, state)) return own;
    return appearance().titleTextAttributesForState(state);
}

}  // namespace ui
