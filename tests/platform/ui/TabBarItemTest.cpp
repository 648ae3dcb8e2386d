/*
 * Checks where a tab bar item gets its title attributes, badge, selected image and title from, and
 * what it answers when one of them is not set. Title attributes involve state shared by all items,
 * the appearance, which is read at each lookup and not copied when an item is made. The fixture
 * therefore empties it after each test.
 */
#include "platform/ui/TabBarItem.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/Control.h"
#include "platform/ui/ViewController.h"

using graphics::Color;
using graphics::Font;
using graphics::TextAttributes;
using ui::TabBarItem;

namespace {

// Leaves the shared tab bar item appearance empty again.
class TabBarItemTest : public testing::Test {
protected:
    void TearDown() override { TabBarItem::appearance() = {}; }
};

// The three differ in font and colour, so an equal result shows which source it came from. They
// are built during static initialisation, so fonts must be available before main() runs.
const TextAttributes ownNormal(Font::systemFont(10), Color::rgba(0.5, 0.5, 0.5)),
    sharedNormal(Font::systemFont(11), Color::black()),
    sharedSelected(Font::boldSystemFont(11), Color::rgba(1, 0.8, 0));

TEST_F(TabBarItemTest, TitleAttributesComeFromTheItemThenTheAppearanceForTheSameStateOnly) {
    TabBarItem before("Edit", nullptr);  // made before the appearance is set, still sees it
    TabBarItem::appearance().setTitleTextAttributes(sharedNormal, ui::StateNormal);
    TabBarItem::appearance().setTitleTextAttributes(sharedSelected, ui::StateSelected);
    TabBarItem item("Edit", nullptr);
    item.setTitleTextAttributes(ownNormal, ui::StateNormal);

    // The state is matched as a whole. Selected has shared attributes, yet selected combined with
    // highlighted finds none, and disabled does not fall back to normal.
    struct Case {
        const char* name;
        const TabBarItem& item;
        unsigned state;
        std::optional<TextAttributes> want;
    } cases[] = {
        {"own wins", item, ui::StateNormal, ownNormal},
        {"appearance when the item has none for the state", item, ui::StateSelected, sharedSelected},
        {"appearance for an older item", before, ui::StateNormal, sharedNormal},
        {"no fallback to another state", before, ui::StateDisabled, std::nullopt},
        {"no fallback for a combined state", before, ui::StateSelected | ui::StateHighlighted, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.titleTextAttributesForState(c.state), c.want);
    }

    // Emptying the appearance takes effect at once for the item that relied on it, while
    // attributes set on the item itself stay.
    TabBarItem::appearance() = {};
    EXPECT_EQ(before.titleTextAttributesForState(ui::StateNormal), std::nullopt);
    EXPECT_EQ(item.titleTextAttributesForState(ui::StateNormal), ownNormal);
}

TEST_F(TabBarItemTest, BadgeIsAbsentUntilSetAndAnEmptyTextIsStillABadge) {
    TabBarItem item;
    EXPECT_EQ(item.badgeValue(), std::nullopt);
    item.setBadgeValue("3");
    EXPECT_EQ(item.badgeValue(), "3");
    item.setBadgeValue("");
    // An engaged optional holding "" differs from nullopt, so code must test for a badge with
    // has_value() and not by its text.
    EXPECT_EQ(item.badgeValue(), std::optional<std::string>(""));
    item.setBadgeValue(std::nullopt);
    EXPECT_EQ(item.badgeValue(), std::nullopt);
}

TEST_F(TabBarItemTest, SelectedImageFallsBackToTheImage) {
    auto plain = graphics::Image::filled(4, 4, Color::black());
    auto selected = graphics::Image::filled(4, 4, Color::whiteColor());
    TabBarItem item("Photos", plain);
    // With no selected image set, the same picture is returned for both. Setting one later must
    // leave image() alone.
    EXPECT_EQ(item.selectedImage(), plain);
    item.setSelectedImage(selected);
    EXPECT_EQ(item.selectedImage(), selected);
    EXPECT_EQ(item.image(), plain);
}

TEST_F(TabBarItemTest, ControllerMakesItsItemOnceTitledAsItIsThen) {
    auto titled = std::make_shared<ui::ViewController>();
    titled->setTitle("Albums");
    // The item is made by this first call, so the title has to be set before it to be picked up.
    auto item = titled->tabBarItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), "Albums");
    item->setTag(7);
    EXPECT_EQ(titled->tabBarItem(), item);  // the same item every time
    // The tag set through the first pointer is seen through a later call, so changes to the item
    // are kept.
    EXPECT_EQ(titled->tabBarItem()->tag(), 7);

    // A controller without a title still gets an item, with an empty title.
    ui::ViewController untitled;
    EXPECT_EQ(untitled.tabBarItem()->title(), "");
}

}  // namespace
