// The plainer settings screen: its sections, headers and footers, the
// rows it shares with the settings screen, and what it lacks.

#include "app/NewSettingsViewController.h"
#include "app/WebViewController.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "tests/app/SettingsTest.h"

namespace velta::settingstest {
namespace {

// Opens the plainer screen with fixed links and known stored values, so the tests can compare
// exact texts and see which key a tap changes.
class NewSettingsScreenTest : public SettingsTest {
protected:
    void SetUp() override {
        // The base fixture comes first, because the links and defaults below are laid over the
        // state it prepares.
        SettingsTest::SetUp();
        foundation::Settings::setForTesting({{"privacyPolicyURL", "https://policy.example/privacy"},
                                             {"appShareLink", "https://share.example/app"}});
        defaults().setBool("AutoSave", false);
        defaults().setBool("ReminderToUseApp", true);
        // Quality 1 is the starting point the row test relies on: it shows as "Low", and choosing
        // "Medium" stores 2.
        defaults().setInteger("ImageQuality", 1);
    }
    std::shared_ptr<NewSettingsViewController> openScreen() {
        return open<NewSettingsViewController>("Extra", "NewSettingsViewController");
    }
    // The fallback text turns a missing accessory, or one that is not a label, into a readable
    // mismatch. The cast of a null view gives null, so that case ends up here too.
    static std::string accessoryText(const SettingTableViewCell& cell) {
        auto* label = dynamic_cast<ui::Label*>(cell.accessoryView().get());
        return label ? label->text() : "(none)";
    }
};

TEST_F(NewSettingsScreenTest, SectionsHeadersAndFooters) {
    auto screen = openScreen();
    ASSERT_NE(screen, nullptr);
    auto& table = *screen->tblSetting;
    std::vector<int> counts;
    for (int s = 0; s < table.numberOfSections(); ++s) counts.push_back(table.numberOfRows(s));
    // Sections 0 and 2 have no rows, yet they still take up space through the header and footer
    // heights checked below.
    EXPECT_EQ(counts, (std::vector<int>{0, 7, 0, 3, 3}));
    const double headers[] = {18, 18, 1, 18, 18};
    const double phoneFooters[] = {20, 18, 1, 18, 50};
    for (int s = 0; s < 5; ++s) {
        EXPECT_DOUBLE_EQ(table.headerHeight(s), headers[s]) << s;
        EXPECT_DOUBLE_EQ(table.footerHeight(s), phoneFooters[s]) << s;
    }
    // The height is asked for directly with 1 as the second argument, so no tablet has to be set
    // up. Only the last section differs there, with 200 instead of 50; section 1 keeps its 18.
    EXPECT_DOUBLE_EQ(NewSettingsViewController::footerHeightFor(4, 1), 200) << "a tablet's last footer";
    EXPECT_DOUBLE_EQ(NewSettingsViewController::footerHeightFor(1, 1), 18);
}

TEST_F(NewSettingsScreenTest, TitleVersionAndBack) {
    auto screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->lblTitle->text(), "Settings");
    EXPECT_EQ(screen->lblTitle->font().name(), "CircularStd-Black");
    EXPECT_EQ(screen->btnVersionNo->title(), "Version " + foundation::Bundle::shortVersion());
    EXPECT_EQ(screen->btnBack->title(), "Back");
    EXPECT_FALSE(screen->btnBack->isHidden()) << "home lies beneath";
    EXPECT_TRUE(navigation_->isNavigationBarHidden());
    driver_->tap(screen->btnBack);
    driver_->advance(1);
    // Going back must land on the very controller the app delegate holds as its tab bar, not just
    // on some home screen.
    EXPECT_EQ(top(), AppDelegate::shared()->tabBarController.get());

    // Alone on the main stack there is nothing to go back to.
    auto alone = std::dynamic_pointer_cast<NewSettingsViewController>(
        ui::ScreenFactory::instantiate("Extra", "NewSettingsViewController"));
    ASSERT_NE(alone, nullptr);
    // The new screen becomes the stack's only controller, unlike the first part of the test, where
    // home was below it and Back was visible.
    navigation_->setViewControllers({alone}, false);
    AppDelegate::shared()->tabBarController = alone;
    driver_->advance(0.5);
    EXPECT_TRUE(alone->btnBack->isHidden());
}

TEST_F(NewSettingsScreenTest, RowsShowValuesInAccessoryLabelsAndSwitchesTheirKeys) {
    auto screen = openScreen();
    ASSERT_NE(screen, nullptr);
    auto quality = revealRow("Image Quality");
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(accessoryText(*quality), "Low");
    // This screen puts the value in the accessory label, so the subtitle that the shared cell also
    // offers has to stay hidden.
    EXPECT_TRUE(quality->lblSubtitle->isHidden());
    EXPECT_EQ(quality->lblTitle->font().name(), "CircularStd-Book");
    EXPECT_DOUBLE_EQ(quality->lblTitle->font().pointSize(), 17);
    EXPECT_DOUBLE_EQ(quality->imgView->cornerRadius(), 5);
    auto store = revealRow("Store Management");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);

    auto reminder = revealRow("Reminder Notification");
    ASSERT_NE(reminder, nullptr);
    EXPECT_TRUE(reminder->sw->isSelected());
    // The reminder was stored as true, so one tap must make it false. AutoSave started as false
    // and would turn true if the tap reached the wrong key.
    driver_->tap(reminder->sw);
    EXPECT_FALSE(defaults().boolForKey("ReminderToUseApp"));
    EXPECT_FALSE(defaults().boolForKey("AutoSave")) << "only the pressed row's key changes";

    tapRow("Image Quality");
    auto* list = dynamic_cast<ui::AlertController*>(presented());
    ASSERT_NE(list, nullptr);
    driver_->tap(driver_->findByTitle("Medium"));
    driver_->advance(1);
    EXPECT_EQ(defaults().integerForKey("ImageQuality"), 2);
    // The row is looked up again instead of reusing `quality`, so the check holds whether the
    // table updated that cell or made a new one.
    EXPECT_EQ(accessoryText(*revealRow("Image Quality")), "Medium");
}

TEST_F(NewSettingsScreenTest, LowerRowsRateShareAndPrivacyAndTheEmptyLastRow) {
    auto screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // Section 4, row 2 is the third row of the fifth section, the very last one. It is scrolled
    // into view first so that the table has a cell for it below.
    screen->tblSetting->scrollToItem(ui::IndexPath::forRow(2, 4), ui::ScrollPositionBottom, false);
    driver_->advance(0.5);
    EXPECT_NE(revealRow("Rate RIDUD UVUDAR on App Store"), nullptr);
    EXPECT_NE(revealRow("Version " + foundation::Bundle::shortVersion()), nullptr);

    // The last row has no icon and no title and does nothing.
    auto last = std::dynamic_pointer_cast<SettingTableViewCell>(
        screen->tblSetting->cellForRow(ui::IndexPath::forRow(2, 4)));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->lblTitle->text(), "");
    EXPECT_EQ(last->imgView->image(), nullptr);
    driver_->tap(last);
    driver_->advance(1);
    // Doing nothing means both that no page was pushed on the stack and that nothing was presented
    // over it.
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(presented(), nullptr);

    tapRow("Share With Friends");
    auto* sheet = dynamic_cast<ui::ActivityViewController*>(presented());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->activityItems().size(), 1u);
    EXPECT_EQ(sheet->activityItems()[0].text,
              "I am using VELTA !! A Great Photo & Video Editor. Have a try this !!\nhttps://share.example/app");
    // The share is answered as not completed, which ends the sheet before the next row, lying
    // beneath it, is tapped.
    sys::ShareSheet::shared().answerNext(false);
    driver_->advance(1);

    tapRow("Privacy Policy");
    // The policy opens as a page on the navigation stack, unlike the share sheet, which was
    // presented.
    auto* page = dynamic_cast<WebViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->url(), "https://policy.example/privacy");
}

TEST_F(NewSettingsScreenTest, HasNoAccountControls) {
    auto screen = openScreen();
    // The lookups below expect null, which they would also get if the screen had failed to open.
    // This check keeps them from passing for that reason.
    ASSERT_NE(screen, nullptr);
    for (const char* title : {"Logout", "Delete Account", "Get Start", "Edit Profile"})
        EXPECT_EQ(driver_->findByTitle(title), nullptr) << title;
}

TEST_F(NewSettingsScreenTest, PresentedInItsOwnStackItPushesOnTheMainStack) {
    // The fixture's stack and driver are replaced by a simple home in a new main stack, and the
    // app delegate is pointed at that home so that screen and test agree on what the main stack
    // is.
    auto home = std::make_shared<HomeStandIn>();
    AppDelegate::shared()->tabBarController = home;
    navigation_ = std::make_shared<ui::NavigationController>(home);
    driver_ = std::make_unique<ui::TestDriver>();
    driver_->show(navigation_);
    auto screen = ui::ScreenFactory::instantiate("Extra", "NewSettingsViewController");
    // The settings screen gets a navigation controller of its own, so two stacks exist at once and
    // a push could end up in either.
    auto own = std::make_shared<ui::NavigationController>(screen);
    own->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    own->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    home->present(own, false);
    driver_->advance(1);
    tapRow("Privacy Policy");
    EXPECT_NE(dynamic_cast<WebViewController*>(navigation_->topViewController().get()), nullptr);
    // The page was found on the main stack above. The settings' own stack still holding one
    // controller shows that it was not pushed there as well.
    EXPECT_EQ(own->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace velta::settingstest
