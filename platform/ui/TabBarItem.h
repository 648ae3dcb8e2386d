#pragma once
// What a tab container shows for one tab: a title, an image and one for
// the selected tab, a tag, an optional badge, and title text attributes
// per control state (StateNormal, StateSelected ... from Control.h).
//
// TabBarItem::appearance() holds title text attributes per state for all
// items. Looking a state up asks the item's own attributes for that state,
// then the appearance's for that state, else there are none. The lookup is
// live: unlike Slider::appearance(), which only seeds sliders made later,
// a change here reaches items made before it too. Main thread only;
// `TabBarItem::appearance() = {}` clears it.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/graphics/TextAttributes.h"

namespace ui {

// Title text attributes per control state, for every tab bar item.
struct TabBarItemAppearance {
    void setTitleTextAttributes(graphics::TextAttributes attributes, unsigned state);
    std::optional<graphics::TextAttributes> titleTextAttributesForState(unsigned state) const;

private:
    std::map<unsigned, graphics::TextAttributes> titleAttributes_;
};

class TabBarItem {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, graphics::ImagePtr image, int tag = 0);
    static TabBarItemAppearance& appearance();

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const graphics::ImagePtr& image() const { return image_; }
    void setImage(graphics::ImagePtr image) { image_ = std::move(image); }
    // Shown while the tab is selected; the plain image when none is set.
    const graphics::ImagePtr& selectedImage() const { return selectedImage_ ? selectedImage_ : image_; }
    void setSelectedImage(graphics::ImagePtr image) { selectedImage_ = std::move(image); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The text in the badge; no badge when unset (an empty text is still a badge).
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> value) { badge_ = std::move(value); }

    void setTitleTextAttributes(graphics::TextAttributes attributes, unsigned state);
    // This item's attributes for exactly `state`, else the appearance's.
    std::optional<graphics::TextAttributes> titleTextAttributesForState(unsigned state) const;

private:
    std::string title_;
    graphics::ImagePtr image_, selectedImage_;
    int tag_ = 0;
    std::optional<std::string> badge_;
    TabBarItemAppearance own_;  // this item's attributes, asked before the shared ones
};

using TabBarItemPtr = std::shared_ptr<TabBarItem>;

}  // namespace ui
