// The profile page and its pager: the header follows the stored account
// on every appearance, the account control opens sign-up or profile
// editing, tabs and swipes keep tab and page in step (no wrap-around), and
// the pages' scrolling moves the header on a phone only.

#include "account/ProfileViewController.h"
#include "account/ScheduledPostViewController.h"
#include "account/SignUpViewController.h"
#include "account/UpdatProfileViewController.h"
#include "home/DraftViewController.h"
#include "model/User.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/account/AccountTest.h"

namespace velta::accounttest {
namespace {

// Drives the profile page inside a navigation stack with simulated taps and swipes, then reads its
// labels, tab index and pager directly. Tests start from open(), which shows the screen and lets a
// second pass, so the first appearance is over when they begin. signIn() replaces the stored
// account behind the screen's back, and a later pop makes the page appear again and read it. The
// remaining helpers turn what is on top, or what the pager shows, into something a test can
// compare.
class ProfileScreenTest : public AccountTest {
protected:
    // An empty photo leaves profilePicture unset instead of storing empty text. A failed
    // ASSERT_TRUE returns from this helper only; the calling test records the failure and runs on.
    static void signIn(const std::string& name, const std::string& photo = "") {
        auto user = std::make_shared<User>();
        user->name = name;
        if (!photo.empty()) user->profilePicture = photo;
        ASSERT_TRUE(User::storeUser(user));
    }
    std::shared_ptr<ProfileViewController> open() {
        auto screen = std::dynamic_pointer_cast<ProfileViewController>(
            ui::ScreenFactory::instantiate("Extra", "ProfileViewController"));
        // EXPECT and a null return, because the ASSERT macros can't be used in a function that
        // returns a value. Callers must therefore check the result themselves.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        showInNavigation(screen);
        driver_->advance(1);
        return screen;
    }
    // The account screen the last account-control tap pushed ("" for none).
    std::string pushedAccountScreen() const {
        // Looks at the top controller only, so call it after the push has settled; any other
        // screen on top also gives "".
        auto top = navigation_->topViewController();
        if (std::dynamic_pointer_cast<SignUpViewController>(top)) return "SignUpViewController";
        if (std::dynamic_pointer_cast<UpdatProfileViewController>(top)) return "UpdatProfileViewController";
        return "";
    }
    // The pointer doesn't own the page: use it at once and don't keep it across a page change. It
    // is null when the pager shows nothing.
    ui::ViewController* shownPage(const ProfileViewController& screen) const {
        auto shown = screen.pageViewController->viewControllers();
        return shown.empty() ? nullptr : shown.front().get();
    }
};

TEST_F(ProfileScreenTest, HeaderAndAccountControlFollowTheStoredAccount) {
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->lblTitle->text(), "Profile");
    EXPECT_EQ(screen->lblName->text(), "Welcome Guest!");
    EXPECT_EQ(screen->imageViewProfile->image(), nullptr);
    driver_->tap(screen->btnAccount);
    driver_->advance(1);
    EXPECT_EQ(pushedAccountScreen(), "SignUpViewController");

    // Signed in elsewhere: the next appearance shows the account.
    signIn("Asha", "http://127.0.0.1:9/asha.jpg");
    navigation_->popViewController(false);
    // Asked for at once; nothing listens on port 9, so the answer may come
    // back (and end the load) at any moment after.
    EXPECT_EQ(screen->imageViewProfile->loadingURL(), "http://127.0.0.1:9/asha.jpg");
    driver_->advance(1);
    EXPECT_EQ(screen->lblName->text(), "Asha");
    // The same button as for the guest; only the stored account decides that it now opens editing
    // and not sign-up.
    driver_->tap(screen->btnAccount);
    driver_->advance(1);
    EXPECT_EQ(pushedAccountScreen(), "UpdatProfileViewController");

    // Renamed meanwhile: shown on the next appearance too.
    signIn("Asha K");
    navigation_->popViewController(false);
    driver_->advance(1);
    EXPECT_EQ(screen->lblName->text(), "Asha K");
}

TEST_F(ProfileScreenTest, TabsAndSwipesKeepTabAndPageInStep) {
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->pageViewController);
    ASSERT_EQ(screen->pageViewController->arrayController.size(), 2u);
    EXPECT_TRUE(dynamic_cast<DraftViewController*>(shownPage(*screen)));
    EXPECT_EQ(screen->arrayType, (std::vector<std::string>{"Project", "Scheduled Post"}));

    driver_->tap(driver_->findByTitle("Scheduled Post"));
    driver_->advance(1);
    // The tab index, the pager's index and the controller shown are checked separately, since each
    // could lag behind the others after a tap.
    EXPECT_EQ(screen->indexSelected, 1u);
    EXPECT_EQ(screen->pageViewController->currentIndex, 1u);
    EXPECT_TRUE(dynamic_cast<ScheduledPostViewController*>(shownPage(*screen)));

    // Swiping on past the last page does nothing; swiping back moves the tab.
    const double y = screen->view()->bounds().height() - 150;
    // Dragging from x 350 to 40 asks for the following page. Index 1 is already the last of two,
    // so wrapping around would show the drafts here.
    driver_->swipe({350, y}, {40, y});
    driver_->advance(1);
    EXPECT_TRUE(dynamic_cast<ScheduledPostViewController*>(shownPage(*screen)));
    EXPECT_EQ(screen->indexSelected, 1u);
    driver_->swipe({40, y}, {350, y});
    driver_->advance(1);
    EXPECT_TRUE(dynamic_cast<DraftViewController*>(shownPage(*screen)));
    EXPECT_EQ(screen->indexSelected, 0u);
    EXPECT_EQ(screen->pageViewController->currentIndex, 0u);
    // The same backward drag again, now from index 0; wrapping around would bring up the scheduled
    // posts.
    driver_->swipe({40, y}, {350, y});
    driver_->advance(1);
    EXPECT_TRUE(dynamic_cast<DraftViewController*>(shownPage(*screen))) << "no page before the first";
}

TEST_F(ProfileScreenTest, EachAppearanceAsksTheShownPageToReload) {
    // Both callbacks append to this vector by reference, so it is declared before them and
    // destroyed after them.
    std::vector<std::string> heard;
    auto& center = foundation::NotificationCenter::defaultCenter();
    auto drafts = center.addObserver("ReloadDrafts", [&](const auto&) { heard.push_back("ReloadDrafts"); });
    auto posts = center.addObserver("ReloadSchedulePost", [&](const auto&) { heard.push_back("ReloadSchedulePost"); });
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_FALSE(heard.empty());
    // Only the last notice counts here, so the first appearance may post more than one.
    EXPECT_EQ(heard.back(), "ReloadDrafts");

    driver_->tap(driver_->findByTitle("Scheduled Post"));
    driver_->advance(1);
    // Drops what opening the page and changing the tab posted, so that the exact comparison below
    // covers the reappearance alone.
    heard.clear();
    // Covering the page with an empty controller and popping it gives one more appearance without
    // touching the tabs.
    navigation_->pushViewController(std::make_shared<ui::ViewController>(), false);
    driver_->advance(0.5);
    navigation_->popViewController(false);
    driver_->advance(0.5);
    // Exactly one notice, for the selected tab: a second one, or one for the hidden drafts page,
    // fails.
    EXPECT_EQ(heard, std::vector<std::string>{"ReloadSchedulePost"});
}

TEST_F(ProfileScreenTest, PagesMoveTheHeaderOnAPhoneAndATabPutsItBack) {
    const struct {
        foundation::DeviceIdiom idiom;
        double moved;
    } cases[] = {{foundation::DeviceIdiom::Phone, -60}, {foundation::DeviceIdiom::Tablet, 0}};
    for (const auto& c : cases) {
        auto facts = foundation::Device::current();
        facts.idiom = c.idiom;
        // The idiom is set before open() so that the screen is built and shown under it, and is
        // reset at the end of the round.
        foundation::Device::set(facts);
        auto screen = open();
        ASSERT_TRUE(screen);
        const double headerY = screen->viewHeader->frame().origin.y;
        // Called directly, in place of a page reporting its scrolling. On a phone the constraint
        // becomes -60 and the header's y drops by 60; on a tablet both stay as they were.
        screen->topSapcingChanged(-60);
        EXPECT_DOUBLE_EQ(screen->conHeaderTop->constant(), c.moved);
        EXPECT_DOUBLE_EQ(screen->viewHeader->frame().origin.y, headerY + c.moved);
        // The tab already selected still resets the header.
        driver_->tap(driver_->findByTitle("Project"));
        driver_->advance(1);
        EXPECT_DOUBLE_EQ(screen->conHeaderTop->constant(), 0);
        EXPECT_EQ(screen->indexSelected, 0u);
        foundation::Device::reset();
    }
}

TEST_F(ProfileScreenTest, TabsAreAtLeastSixtyWideAndGrowWithTheirTitle) {
    auto screen = open();
    ASSERT_TRUE(screen);
    auto& tabs = *screen->collectionViewType;
    // The titles are swapped without reloading the tabs, because sizeForItem is asked directly for
    // items 0 and 1 of section 0.
    screen->arrayType = {"A", "A title much longer than fifty points of text"};
    auto shortTab = screen->sizeForItem(tabs, *tabs.collectionViewLayout(), {0, 0});
    auto longTab = screen->sizeForItem(tabs, *tabs.collectionViewLayout(), {0, 1});
    ASSERT_TRUE(shortTab && longTab);
    // One letter is narrower than the minimum, so the width is exactly 60. The long title is only
    // compared as greater, as its width depends on the font.
    EXPECT_DOUBLE_EQ(shortTab->width, 60);
    EXPECT_GT(longTab->width, 60);
}

}  // namespace
}  // namespace velta::accounttest
