// The hashtag screens and the scheduled posts lists, driven as a finger
// would: copying a group, the editor's checks and footer, the list's
// sections and opening a post from it.

#include "account/HashTagViewController.h"
#include "account/InstagramSchedularViewController.h"
#include "platform/ui/Label.h"
#include "account/NewHashTagViewController.h"
#include "account/NewInstagramPostViewController.h"
#include "tests/account/AccountTest.h"

namespace velta::accounttest {
namespace {

// Adds two helpers to the shared account fixture: one puts a storyboard screen on a navigation
// stack, the other seeds the stored hashtag groups.
class AccountScreensTest : public AccountTest {
protected:
    template <class Screen>
    std::shared_ptr<Screen> open(const char* storyboard, const char* identifier,
                                 const std::function<void(Screen&)>& configure = {}) {
        auto screen = std::dynamic_pointer_cast<Screen>(ui::ScreenFactory::instantiate(storyboard, identifier));
        EXPECT_NE(screen, nullptr);
        // This function returns a value, so a fatal ASSERT cannot be used here; the failed
        // expectation is recorded and null handed back.
        if (!screen) return nullptr;
        // Runs before the push, so what the callback sets is in place when the screen appears.
        if (configure) configure(*screen);
        // A plain root controller lies beneath the screen, so a screen that closes itself has
        // something to return to and the tests can see the top controller change.
        showInNavigation(std::make_shared<ui::ViewController>());
        navigation_->pushViewController(screen, false);
        driver_->advance(0.5);
        return screen;
    }
    // Writes the raw property list rather than going through a screen, which ties the tests to the
    // key "HashTagArray" and the entry keys "Title" and "Tags". The new list replaces the stored
    // one.
    static void storeGroups(const std::vector<HashTagGroup>& groups) {
        foundation::PropertyList::Array list;
        for (const auto& g : groups)
            list.push_back(foundation::PropertyList::Dictionary{{"Title", g.title}, {"Tags", g.tags}});
        ASSERT_TRUE(foundation::UserDefaults::standard().setObject("HashTagArray", list));
    }
};

TEST_F(AccountScreensTest, CopyPutsTheCreditLineAndTagsOnThePasteboardAndCloses) {
    storeGroups({{"Travel", "#a #b"}, {"Food", "#f"}});
    auto list = open<HashTagViewController>("Comman", "HashTagViewController");
    EXPECT_EQ(list->lblTitle->text(), "#Manager");
    ASSERT_EQ(list->arrayHashTag.size(), 2u);
    driver_->tap(driver_->findByTitle("Copy Food"));
    driver_->advance(0.5);
    // The copied text is the credit line followed by the tags of Food alone; neither its title nor
    // the Travel tags appear.
    EXPECT_EQ(sys::Pasteboard::general().string(), "Edited with @velta.app #velta #f");
    EXPECT_EQ(ui::Toast::text(), "Text Copied to Clipboard! You can paste while sharing.");
    driver_->advance(1);
    EXPECT_NE(navigation_->topViewController(), list) << "the list closes";
}

TEST_F(AccountScreensTest, EditorChecksTitleThenTagsAndStoresCleanedValues) {
    storeGroups({{"Food", "#f"}});
    // The first row lacks both values yet expects the title message, which fixes the order of the
    // checks. A title of "# " counts as empty, and so do tags that are still the prompt "Enter
    // Hashtags.." or just a hash between spaces.
    const struct {
        const char* title;
        const char* tags;
        const char* toast;
    } refused[] = {{"", "", "Please Enter Title."},
                   {"# ", "#a", "Please Enter Title."},
                   {"Trip", "Enter Hashtags..", "Please Enter Tags."},
                   {"Trip", " # ", "Please Enter Tags."}};
    auto editor = open<NewHashTagViewController>("Comman", "NewHashTagViewController");
    ASSERT_TRUE(editor->row());
    EXPECT_EQ(editor->lblTitle->text(), "Create");
    EXPECT_TRUE(editor->btnDelete->isHidden());
    EXPECT_EQ(editor->lblFooter->text(), "0 Hashtag     ");
    for (const auto& c : refused) {
        editor->row()->tfLabel->setText(c.title);
        editor->row()->tvDetailLabel->setText(c.tags);
        editor->saveClick();
        EXPECT_EQ(ui::Toast::text(), c.toast) << c.title << " / " << c.tags;
        // Consecutive rows expect the same text, so a toast left over from the row before could
        // satisfy the next check.
        ui::Toast::dismiss();
    }
    EXPECT_EQ(ShareCaption::loadGroups().size(), 1u) << "nothing was stored";

    editor->row()->tfLabel->setText("#Trip ");
    // Puts the prompt text back; the tap has to clear it, since typing "x" must then leave just
    // "#x".
    editor->row()->tvDetailLabel->setText("Enter Hashtags..");
    driver_->tap(editor->row()->tvDetailLabel);
    driver_->typeText("x");
    EXPECT_EQ(editor->row()->tvDetailLabel->text(), "#x");
    EXPECT_EQ(editor->lblFooter->text(), "1 Hashtags");
    driver_->typeText(" ");
    driver_->typeText("y");
    EXPECT_EQ(editor->row()->tvDetailLabel->text(), "#x #y");
    // The trailing space must not reach the store: the saved tags are "#x #y", the title "#Trip "
    // becomes "Trip", and the new group goes ahead of Food.
    driver_->typeText(" ");
    editor->saveClick();
    driver_->advance(1);
    EXPECT_EQ(ShareCaption::loadGroups(), (std::vector<HashTagGroup>{{"Trip", "#x #y"}, {"Food", "#f"}}));
    EXPECT_NE(navigation_->topViewController(), editor);
}

TEST_F(AccountScreensTest, SchedulerListShowsDaysThenPastAndOpensATappedPost) {
    // One post lies an hour before kStart and one ten minutes after it, giving two sections: a day
    // for the later post, then "Past".
    ASSERT_TRUE(ScheduledPostStore::storePosts({makePost("1", kStart.addingTimeInterval(-3600), "gone by"),
                                                makePost("2", kStart.addingTimeInterval(600), "coming up")}));
    auto list = open<InstagramSchedularViewController>("Tools", "InstagramSchedularViewController");
    ASSERT_EQ(list->arrayDates.size(), 2u);
    EXPECT_EQ(list->arrayDates.back(), "Past");
    EXPECT_TRUE(list->lblNoData->isHidden());
    // Each row shows its caption.
    for (const char* caption : {"gone by", "coming up"}) {
        // Counting labels alone keeps other views with the same title out of the result.
        auto shown = driver_->findAll(
            [&](const ui::View& v) { return dynamic_cast<const ui::Label*>(&v) && v.title() == caption; }, true);
        EXPECT_EQ(shown.size(), 1u) << caption;
    }
    driver_->tap(driver_->findByTitle("coming up"));
    driver_->advance(1);
    auto editor = std::dynamic_pointer_cast<NewInstagramPostViewController>(navigation_->topViewController());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->post);
    // The identifier shows that the editor received the tapped post and not the past one.
    EXPECT_EQ(editor->post->notificationId, "2");
}

TEST_F(AccountScreensTest, EmptySchedulerShowsItsNotice) {
    // Nothing is stored first, so this relies on the fixture starting without scheduled posts.
    auto list = open<InstagramSchedularViewController>("Tools", "InstagramSchedularViewController");
    EXPECT_TRUE(list->arrayDates.empty());
    EXPECT_FALSE(list->lblNoData->isHidden());
}

}  // namespace
}  // namespace velta::accounttest
