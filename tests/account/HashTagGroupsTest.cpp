// The hashtag groups' rules: counting, cleaning, typing in the tags text,
// saving or deleting groups found by title and tags together, and a stored
// value that is no list kept aside before a save.

#include "account/HashTagGroups.h"
#include "tests/account/AccountTest.h"

namespace velta::accounttest {
namespace {

TEST(HashTagGroupsRulesTest, HashtagCount) {
    const struct {
        const char* text;
        size_t count;
    } cases[] = {{"", 0}, {"#", 0}, {" # ", 0}, {"#a", 1}, {"#a #b", 2}, {"#a #b #", 2}, {"#a #b ", 2}, {"#a  #b", 3}};
    for (const auto& c : cases) EXPECT_EQ(HashTagGroups::hashtagCount(c.text), c.count) << '"' << c.text << '"';
}

TEST(HashTagGroupsRulesTest, CleanedTitleAndTags) {
    const struct {
        const char* in;
        const char* title;
        const char* tags;
    } cases[] = {
        {"#Travel ", "Travel", "#Travel"},
        {"  #a #b #", "a #b", "#a #b"},
        {"#a #b # ", "a #b", "#a #b"},
        {"#a#", "a", "#a#"},  // "#" inside a word stays
        {"#", "", ""},
        {"   ", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HashTagGroups::cleanedTitle(c.in), c.title) << c.in;
        EXPECT_EQ(HashTagGroups::cleanedTags(c.in), c.tags) << c.in;
    }
}

TEST(HashTagGroupsRulesTest, TypingInTheTagsText) {
    const struct {
        const char* text;
        const char* typed;
        bool accept;
        std::optional<std::string> result;
        bool ends;
    } cases[] = {
        {"#a", "\n", false, std::nullopt, true},
        {"#a", " ", false, "#a #", false},
        {"Enter Hashtags..", "b", false, "#b", false},
        {"Enter Hashtags..", "", false, "#", false},
        {"", "b", false, "#b", false},
        {"", "#b", false, "#b", false},
        {"#abc", "x", true, std::nullopt, false},  // typed anywhere in a text: taken as it is
        {"#abc", "", true, std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto edit = HashTagGroups::editTags(c.text, c.typed);
        EXPECT_EQ(edit.accept, c.accept) << c.text << " + " << c.typed;
        EXPECT_EQ(edit.text, c.result) << c.text << " + " << c.typed;
        EXPECT_EQ(edit.endEditing, c.ends) << c.text << " + " << c.typed;
    }
}

class HashTagGroupsTest : public AccountTest {
protected:
    static std::vector<HashTagGroup> groups() { return ShareCaption::loadGroups(); }
};

TEST_F(HashTagGroupsTest, SavedGroupGoesFirstAndReplacesEveryEqualEntry) {
    ASSERT_TRUE(HashTagGroups::saveGroup(std::nullopt, {"Food", "#a"}));
    ASSERT_TRUE(HashTagGroups::saveGroup(std::nullopt, {"Food", "#a"}));  // a twin
    ASSERT_TRUE(HashTagGroups::saveGroup(std::nullopt, {"Travel", "#t"}));
    EXPECT_EQ(groups(), (std::vector<HashTagGroup>{{"Travel", "#t"}, {"Food", "#a"}, {"Food", "#a"}}));

    ASSERT_TRUE(HashTagGroups::saveGroup(HashTagGroup{"Food", "#a"}, {"Food", "#a #b"}));
    EXPECT_EQ(groups(), (std::vector<HashTagGroup>{{"Food", "#a #b"}, {"Travel", "#t"}}));

    ASSERT_TRUE(HashTagGroups::saveGroup(std::nullopt, {"Food", "#a"}));
    ASSERT_TRUE(HashTagGroups::saveGroup(std::nullopt, {"Food", "#a"}));
    ASSERT_TRUE(HashTagGroups::deleteGroup({"Food", "#a"}));
    EXPECT_EQ(groups(), (std::vector<HashTagGroup>{{"Food", "#a #b"}, {"Travel", "#t"}})) << "both twins go";
}

// "HashTagArray" holding something other than a list (a damaged or
// foreign value) is kept aside before the first save writes a new list,
// for a save and for a delete alike.
TEST_F(HashTagGroupsTest, AStoredValueThatIsNoListIsKeptAsideBeforeASave) {
    auto& defaults = foundation::UserDefaults::standard();
    const struct {
        const char* what;
        std::function<bool()> change;
        std::vector<HashTagGroup> after;
    } cases[] = {
        {"save", [] { return HashTagGroups::saveGroup(std::nullopt, {"Food", "#a"}); }, {{"Food", "#a"}}},
        {"delete", [] { return HashTagGroups::deleteGroup({"Food", "#a"}); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(defaults.setString("HashTagArray", std::string("groups of ") + c.what));
        ASSERT_TRUE(c.change());
        EXPECT_EQ(groups(), c.after);
    }
    EXPECT_EQ(defaults.stringForKey("HashTagArray.unreadable"), "groups of save");
    EXPECT_EQ(defaults.stringForKey("HashTagArray.unreadable-2"), "groups of delete");
}

TEST_F(HashTagGroupsTest, CopyTextUsesTheAccountSetting) {
    EXPECT_EQ(HashTagGroups::copyText("#a #b"), "Edited with @" + ShareCaption::accountName() + " #velta #a #b");
}

}  // namespace
}  // namespace velta::accounttest
