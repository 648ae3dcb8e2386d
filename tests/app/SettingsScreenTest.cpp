// The settings screen driven as a finger would: its rows, switches, choice
// lists, the account header and the rows that open something.

#include "app/SettingsViewController.h"
#include "app/WebViewController.h"
#include "model/User.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/net/ImageCache.h"
#include "platform/system/MailComposer.h"
#include "platform/system/ShareSheet.h"
#include "platform/system/UrlLauncher.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Toast.h"
#include "tests/app/SettingsTest.h"

namespace velta::settingstest {
namespace {

// Opens the settings screen on a real navigation stack, taps its rows and buttons through the test
// driver, and checks what comes of it. A tap can show up in the defaults store, in the recorded
// system events, or as a screen pushed or presented. SetUp stores known values, which the row
// texts and switches are compared with, so a test that needs other defaults, settings or device
// facts sets them before openSettings. After each tap the driver advances time where a transition
// has to finish before the stack or the presented screen is looked at.
class SettingsScreenTest : public SettingsTest {
protected:
    // The base SetUp runs first, because the values below go into the store it prepares. Each
    // stored value has a visible counterpart that RowsShowTheirTitlesValuesAndCards expects, so
    // changing one here means changing the expected text there.
    void SetUp() override {
        SettingsTest::SetUp();
        // The %@ in the review page address is a placeholder for the store ID: with 123456 the
        // page opened has to contain id123456, which RateOpensTheReviewPageFromTheSettings checks.
        foundation::Settings::setForTesting({{"privacyPolicyURL", "https://policy.example/privacy"},
                                             {"supportMail", "help@example.com"},
                                             {"appShareLink", "https://share.example/app"},
                                             {"reviewPageURL", "https://store.example/app/id%@?action=write-review"},
                                             {"appStoreID", "123456"}});
        auto& d = defaults();
        d.setBool("AutoSave", true);
        d.setBool("ReminderToUseApp", true);
        // Off while the other two switches are on, so the three do not all start alike and a
        // switch bound to the wrong key can be noticed.
        d.setBool("VibrateEffect", false);
        // The three choices are stored in different ways. Image quality counts from 1, so 2 is
        // Medium; the resolution is the number in its own label, so 1080 shows as 1080p; the
        // transition counts from 0 with None first, so 1 is Cross Fade.
        d.setInteger("ImageQuality", 2);
        d.setInteger("OutputVideoResolution", 1080);
        d.setInteger("VideoTransitionType", 1);
    }
    // Gives null, after a recorded failure, when the factory has no such screen, so callers assert
    // on the result before using it. The screen is already pushed and its transition has been
    // given time when this returns.
    std::shared_ptr<SettingsViewController> openSettings() {
        return open<SettingsViewController>("Settings", "SettingsViewController");
    }
    // Makes a new user on every call, so a test may change its copy, such as adding a photo,
    // without touching another test's. Nothing is signed in until the result goes through
    // User::storeUser.
    static std::shared_ptr<User> someone() {
        auto user = std::make_shared<User>();
        user->name = "Ada";
        user->email = "ada@example.com";
        return user;
    }
    // Null both when nothing is presented and when what is presented is not an alert. The pointer
    // does not own the alert, so ask again after a choice closes it instead of keeping the old
    // one.
    ui::AlertController* alert() { return dynamic_cast<ui::AlertController*>(presented()); }
    // A button of the bottom sheet on screen.
    ui::ViewPtr sheetButton(const std::string& title) {
        auto* sheet = presented();
        if (!sheet) return nullptr;
        // Only buttons inside the presented sheet count, because the screen underneath may have a
        // button with the same title, and tapping that one would open the question again instead
        // of answering it. With several matches the last one found is taken.
        auto found = driver_->findAll([&](const ui::View& v) {
            return dynamic_cast<const ui::Button*>(&v) && v.title() == title && v.isDescendantOf(sheet->view().get());
        });
        return found.empty() ? nullptr : found.back();
    }
    // Searches the whole window by title, unlike sheetButton. A failed ASSERT leaves only this
    // helper, not the calling test, so the caller's own checks still run afterwards.
    void choose(const std::string& title) {
        auto button = driver_->findByTitle(title);
        ASSERT_NE(button, nullptr) << title;
        driver_->tap(button);
        // Gives the list time to close, so that presented() can be expected to be null and the
        // next row can be tapped.
        driver_->advance(1);
    }
};

TEST_F(SettingsScreenTest, RowsShowTheirTitlesValuesAndCards) {
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    auto& table = *screen->tblSetting;
    std::vector<int> counts;
    for (int s = 0; s < table.numberOfSections(); ++s) counts.push_back(table.numberOfRows(s));
    // Section 0 has no rows, so the first real row is row 0 of section 1 and the last is row 2 of
    // section 5. The scroll targets in the other tests rest on these numbers and have to move with
    // them.
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 3, 4, 3, 3}));

    struct Expected {
        const char* title;
        const char* value;  // nullptr: no value text shows
        bool switchShown, disclosureShown;
    };
    const Expected rows[] = {
        {"AutoSave", nullptr, true, false},
        {"Image Quality", "Medium", false, false},
        {"Video Quality", "1080p", false, false},
        {"Video Transition Effect", "Cross Fade", false, false},
        {"Reminder Notification", nullptr, true, false},
        {"Store Management", nullptr, false, true},
        {"Vibrate/Haptic Effect", nullptr, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        auto cell = revealRow(row.title);
        ASSERT_NE(cell, nullptr);
        // A null value means the subtitle must be hidden, not merely empty, and its text is then
        // not compared.
        EXPECT_EQ(cell->lblSubtitle->isHidden(), row.value == nullptr);
        if (row.value) {
            EXPECT_EQ(cell->lblSubtitle->text(), row.value);
        }
        EXPECT_EQ(cell->sw->isHidden(), !row.switchShown);
        EXPECT_EQ(cell->detailDiscloser->isHidden(), !row.disclosureShown);
        EXPECT_EQ(cell->lblTitle->font().name(), "CircularStd-Book");
    }
    // One card a section: the first row rounds the top, the last the bottom
    // and hides its separator; a lone row rounds all four corners.
    auto autosave = revealRow("AutoSave");
    // The corners are a set of bit flags: a lone row has all of them, the middle row of a longer
    // card has 0, and the outer rows have two each.
    EXPECT_EQ(autosave->contentCorners(), unsigned(ui::AllCorners));
    EXPECT_TRUE(autosave->viewLine->isHidden());
    auto first = revealRow("Image Quality"), middle = revealRow("Video Quality"),
         last = revealRow("Video Transition Effect");
    EXPECT_EQ(first->contentCorners(), unsigned(ui::CornerTopLeft | ui::CornerTopRight));
    EXPECT_EQ(middle->contentCorners(), 0u);
    EXPECT_EQ(last->contentCorners(), unsigned(ui::CornerBottomLeft | ui::CornerBottomRight));
    EXPECT_FALSE(first->viewLine->isHidden());
    EXPECT_TRUE(last->viewLine->isHidden());
    EXPECT_DOUBLE_EQ(first->frame().height(), SettingsViewController::kRowHeight);
}

TEST_F(SettingsScreenTest, VersionRowShowsTheShortVersionAndDoesNothing) {
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // Row 2 of section 5 is the last row in the table. The title is then built from the bundle's
    // own version, so the test needs no change when the version does.
    screen->tblSetting->scrollToItem(ui::IndexPath::forRow(2, 5), ui::ScrollPositionBottom, false);
    driver_->advance(0.5);
    std::string version = "Version " + foundation::Bundle::shortVersion();
    auto cell = revealRow(version);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->detailDiscloser->isHidden());
    EXPECT_TRUE(cell->sw->isHidden());
    tapRow(version);
    // The checks cover the three ways other rows act: pushing a screen, presenting one, or opening
    // an address.
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(presented(), nullptr);
    EXPECT_TRUE(events("openURL").empty());
}

TEST_F(SettingsScreenTest, EachSwitchWritesOnlyItsOwnKeyAfterScrollingAndReloads) {
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // Pairs the title on the row with the key it stores under. Only the first pair is the same on
    // both sides, so the switch has to be tied to the key and not to its title.
    const std::vector<std::pair<std::string, std::string>> switches = {
        {"AutoSave", "AutoSave"}, {"Reminder Notification", "ReminderToUseApp"}, {"Vibrate/Haptic Effect", "VibrateEffect"}};
    for (const auto& [title, key] : switches) {
        SCOPED_TRACE(title);
        // Scroll to the end and back and reload, so cells change rows.
        screen->tblSetting->scrollToItem(ui::IndexPath::forRow(2, 5), ui::ScrollPositionBottom, false);
        driver_->advance(0.3);
        screen->tblSetting->reloadData();
        screen->tblSetting->scrollToItem(ui::IndexPath::forRow(0, 1), ui::ScrollPositionTop, false);
        driver_->advance(0.3);
        // Taken afresh on each pass, because earlier passes have already flipped their keys. From
        // on, on, off the three go to off, on, off, then off, off, off, and finally off, off, on.
        std::map<std::string, bool> before;
        for (const auto& [t, k] : switches) before[k] = defaults().boolForKey(k);
        // Looked up after the reload and the scrolling, since the title may by now sit on a
        // different cell than before.
        auto cell = revealRow(title);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->sw->isSelected(), before[key]) << "the switch shows its key";
        driver_->tap(cell->sw);
        driver_->advance(0.5);
        // Compares all three keys after a single tap: the tapped one must be the opposite of its
        // snapshot and the other two unchanged. A reused cell still acting for its former row
        // would fail here.
        for (const auto& [t, k] : switches) EXPECT_EQ(defaults().boolForKey(k), k == key ? !before[k] : before[k]) << k;
        EXPECT_EQ(cell->sw->isSelected(), !before[key]);
    }
}

TEST_F(SettingsScreenTest, VibrateSwitchPlaysTheTickOnlyWhileVibrationIsOn) {
    // SetUp leaves vibration off, so it is turned on before the screen is built, and the first tap
    // is the one that turns it off.
    defaults().setBool("VibrateEffect", true);
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // Drops what opening the screen may have recorded, so the counts below come from the two taps
    // alone.
    sys::EventRecorder::shared().clear();
    auto cell = revealRow("Vibrate/Haptic Effect");
    ASSERT_NE(cell, nullptr);
    driver_->tap(cell->sw);
    // The tick depends on the value before the tap. The first tap finds vibration on, plays once
    // and stores off; the second finds it off, stays silent and stores on, which leaves the count
    // at 1.
    EXPECT_EQ(events("haptic").size(), 1u) << "played before turning off";
    EXPECT_FALSE(defaults().boolForKey("VibrateEffect"));
    driver_->tap(cell->sw);
    EXPECT_EQ(events("haptic").size(), 1u) << "turning on plays none";
    EXPECT_TRUE(defaults().boolForKey("VibrateEffect"));
}

TEST_F(SettingsScreenTest, ChoiceListsWriteTheirValueAndRefreshTheRow) {
    struct Case {
        const char* row;
        const char* heading;
        std::vector<std::string> buttons;  // after "Cancel"
        const char* choice;
        const char* key;
        int64_t value;
        const char* shown;
    };
    // The stored numbers follow each list's own scheme. High is third in a list counted from 1,
    // giving 3; 720p is stored as 720; Slide Bottom is the twelfth entry of a list counted from 0,
    // giving 11.
    const Case cases[] = {
        {"Image Quality", "Image Quality", {"Low", "Medium", "High"}, "High", "ImageQuality", 3, "High"},
        {"Video Quality", "Video Quality", {"720p", "1080p"}, "720p", "OutputVideoResolution", 720, "720p"},
        {"Video Transition Effect", "Video Trnasition Effect",
         {"None", "Cross Fade", "Fade In", "Fade Out", "Left", "Right", "Top", "Bottom", "Slide Left", "Slide Right",
          "Slide Top", "Slide Bottom"},
         "Slide Bottom", "VideoTransitionType", 11, "Slide Bottom"},
    };
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        tapRow(c.row);
        auto* list = alert();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->alertTitle(), c.heading);
        EXPECT_EQ(list->message(), "");
        EXPECT_EQ(list->preferredStyle(), ui::AlertControllerStyle::ActionSheet) << "a phone gets an action sheet";
        std::vector<std::string> titles;
        for (const auto& a : list->actions()) titles.push_back(a->title());
        // Has to stop the test on an empty list, because front() and begin() + 1 below need at
        // least one action.
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles.front(), "Cancel");
        EXPECT_EQ(list->actions().front()->style(), ui::AlertActionStyle::Cancel);
        // Skips Cancel, which was checked just above, and compares the rest in order, since an
        // entry's position decides the number stored for the two indexed lists.
        EXPECT_EQ(std::vector<std::string>(titles.begin() + 1, titles.end()), c.buttons);
        choose(c.choice);
        EXPECT_EQ(presented(), nullptr);
        EXPECT_EQ(defaults().integerForKey(c.key), c.value);
        // The row is looked up again after the choice, because refreshing it may have put another
        // cell in its place.
        EXPECT_EQ(revealRow(c.row)->lblSubtitle->text(), c.shown);
    }
    // Cancel writes nothing.
    tapRow("Image Quality");
    choose("Cancel");
    // Still the 3 that the first case stored by choosing High, not the 2 from SetUp.
    EXPECT_EQ(defaults().integerForKey("ImageQuality"), 3);
}

TEST_F(SettingsScreenTest, StoredValuesOutsideTheirListsShowNoTextUntilChosen) {
    // Image quality accepts 1 to 3 and the transition 0 to 11, so 7 lies above its list and -1
    // below. Both must give an empty text instead of reading outside the list.
    defaults().setInteger("ImageQuality", 7);
    defaults().setInteger("VideoTransitionType", -1);
    defaults().setInteger("OutputVideoResolution", 480);
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(revealRow("Image Quality")->lblSubtitle->text(), "");
    EXPECT_EQ(revealRow("Video Transition Effect")->lblSubtitle->text(), "");
    // 480 is not among the choices offered either, yet it shows, because the text is made from the
    // stored number and not looked up in a list.
    EXPECT_EQ(revealRow("Video Quality")->lblSubtitle->text(), "480p");
    tapRow("Image Quality");
    choose("Low");
    EXPECT_EQ(revealRow("Image Quality")->lblSubtitle->text(), "Low");
}

TEST_F(SettingsScreenTest, TabletShowsChoicesAsAlertsAndTheShareSheetAsABottomCentrePopover) {
    // Starts from the current facts and changes only the kind of device and the screen size. This
    // has to happen before the screen opens and the rows are tapped, since the facts decide how
    // choices are presented.
    auto facts = foundation::Device::current();
    facts.idiom = foundation::DeviceIdiom::Tablet;
    facts.screenSize = {768, 1024};
    foundation::Device::set(facts);
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    tapRow("Image Quality");
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->preferredStyle(), ui::AlertControllerStyle::Alert);
    // The alert has to be gone before the next row is tapped, or the share sheet could not be the
    // presented screen.
    choose("Cancel");

    tapRow("Share With Friends");
    auto* sheet = dynamic_cast<ui::ActivityViewController*>(presented());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
    auto* popover = sheet->popoverPresentation();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->presentedAnchor.has_value());
    // On a screen 768 wide and 1024 high the bottom centre is x = 384, y = 1024. With a width of 0
    // the anchor is a spot for the popover to point at, not an area.
    EXPECT_DOUBLE_EQ(popover->presentedAnchor->midX(), 384);
    EXPECT_DOUBLE_EQ(popover->presentedAnchor->maxY(), 1024);
    EXPECT_EQ(popover->presentedAnchor->width(), 0);
}

TEST_F(SettingsScreenTest, ShareOnAPhoneIsFullScreenWithTheMessageAndLink) {
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    tapRow("Share With Friends");
    auto* sheet = dynamic_cast<ui::ActivityViewController*>(presented());
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
    ASSERT_EQ(sheet->activityItems().size(), 1u);
    EXPECT_EQ(sheet->activityItems()[0].text,
              "I am using Velta !! A Great Photo & Video Editor. Have a try this !!\nhttps://share.example/app");
    // Answers the waiting sheet with false; the sheet must close on that answer too and leave the
    // settings screen on top.
    EXPECT_TRUE(sys::ShareSheet::shared().answerNext(false));
    driver_->advance(1);
    EXPECT_EQ(presented(), nullptr) << "the sheet closes when answered";
    EXPECT_EQ(top(), screen.get());
}

TEST_F(SettingsScreenTest, FeedbackMailCarriesTheSubjectAddressAndDeviceDetails) {
    auto facts = foundation::Device::current();
    facts.model = "Test Phone";
    facts.machine = "x86_64";
    facts.systemVersion = "12.5";
    foundation::Device::set(facts);
    foundation::Settings::setForTesting({{"canSendMail", true}, {"supportMail", "help@example.com"}});
    // Stands in for the system launcher and reports failure, so no mail program starts during the
    // test. The request is still recorded as an openURL event, which is what the checks below
    // read.
    sys::UrlLauncher::setLauncher([](const std::vector<std::string>&) { return false; });
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    tapRow("Send Feedback/Bug");
    sys::UrlLauncher::setLauncher(nullptr);
    auto mails = events("mail");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].detail["subject"], "Feedback - Ridud Uvudar");
    EXPECT_EQ(mails[0].detail["to"], foundation::Json::array({"help@example.com"}));
    EXPECT_EQ(mails[0].detail["html"], true);
    auto opened = events("openURL");
    ASSERT_EQ(opened.size(), 1u);
    std::string url = opened[0].detail["url"];
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    ASSERT_EQ(url.rfind("mailto:help@example.com?", 0), 0u) << url;
    // Takes everything after the five characters of "body=" up to the end, so the body has to be
    // the last parameter of the address. Text that cannot be decoded becomes empty and fails the
    // comparison.
    auto body = foundation::percentDecode(url.substr(url.find("body=") + 5)).value_or("");
    EXPECT_EQ(body,
              "<html><body>Please write your suggestion or report bug here..<br><br><br><br>App Name: Ridud Uvudar <br> "
              "App Version: " + foundation::Bundle::shortVersion() +
                  " <br>  Model: Test Phone <br> Platform: x86_64 <br> System Version: 12.5 </body></html>");
    EXPECT_EQ(screen->platform(), "x86_64");
}

TEST_F(SettingsScreenTest, FeedbackWithoutMailShowsNothing) {
    foundation::Settings::setForTesting({{"canSendMail", false}, {"supportMail", "help@example.com"}});
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    tapRow("Send Feedback/Bug");
    EXPECT_TRUE(events("openURL").empty());
    EXPECT_EQ(presented(), nullptr);
    // Calls the mail method directly as well, since the tap alone shows only that nothing opened,
    // while the false result is how a caller learns that no mail can be sent.
    EXPECT_FALSE(screen->sharingWithEmail(nullptr, "s", "m", "help@example.com"));
}

TEST_F(SettingsScreenTest, PrivacyPolicyPushesTheWebPageOnTheMainStack) {
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    tapRow("Privacy Policy");
    auto* page = dynamic_cast<WebViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->url(), "https://policy.example/privacy");
    EXPECT_EQ(page->strTitle(), "Privacy Policy");
    EXPECT_EQ(page->lblTitle->text(), "Privacy Policy");
    // Compares the whole list of requests, so loading the page twice would fail as well as loading
    // a wrong address.
    EXPECT_EQ(page->web->requests(), std::vector<std::string>{"https://policy.example/privacy"});
    EXPECT_EQ(page->storyboardName(), "Settings");
}

TEST_F(SettingsScreenTest, RateOpensTheReviewPageFromTheSettings) {
    sys::UrlLauncher::setLauncher([](const std::vector<std::string>&) { return false; });
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    tapRow("Rate on App Store");
    sys::UrlLauncher::setLauncher(nullptr);
    auto opened = events("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].detail["url"], "https://store.example/app/id123456?action=write-review");
}

TEST_F(SettingsScreenTest, RowsOfUnbuiltScreensAreInertAndBuiltOnesArePushed) {
    unregister("Settings", "ContentmanagementViewController");
    unregister("User", "SigninViewController");
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    tapRow("Store Management");
    EXPECT_EQ(top(), screen.get()) << "content management is not built: nothing happens";
    // Nobody is signed in, so this button leads to the sign-in screen, whose name has been taken
    // out; the tap must then do nothing.
    driver_->tap(screen->btnEditProfile);
    driver_->advance(1);
    EXPECT_EQ(top(), screen.get());

    // The settings screen is already open at this point, so it has to look the names up when a row
    // or button is tapped, not when it loads.
    registerStandIn("Settings", "ContentmanagementViewController");
    registerStandIn("User", "SigninViewController");
    tapRow("Store Management");
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->storyboardIdentifier(), "ContentmanagementViewController");
    // Brings the settings screen back on top so that its button can be tapped; without animation
    // no waiting is needed.
    navigation_->popViewController(false);
    driver_->tap(screen->btnEditProfile);
    driver_->advance(1);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->storyboardIdentifier(), "SigninViewController");
}

TEST_F(SettingsScreenTest, WhatsNewOpensTheHomeSheetOverTheScreen) {
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    screen->tblSetting->scrollToItem(ui::IndexPath::forRow(2, 5), ui::ScrollPositionBottom, false);
    driver_->advance(0.5);
    tapRow("What's New");
    auto* sheet = presented();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->storyboardIdentifier(), "HomeInstructionViewController");
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::OverCurrentContext);
}

// ---- The account header

TEST_F(SettingsScreenTest, GuestAndSignedInHeaders) {
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->lblName->text(), "Welcome \nGuest!");
    EXPECT_EQ(screen->btnEditProfile->title(), "Get Start");
    EXPECT_TRUE(screen->btnLogout->isHidden());
    EXPECT_TRUE(screen->btnDeleteAccount->isHidden());

    ASSERT_TRUE(User::storeUser(someone()));
    // The user was stored while the screen was already showing, which by itself is not expected to
    // change the header. Covering the screen and uncovering it makes it appear again and read the
    // stored user.
    navigation_->pushViewController(std::make_shared<NamedStandIn>(), false);
    navigation_->popViewController(false);  // shown again: the header is rebuilt
    EXPECT_EQ(screen->lblName->text(), "Ada");
    EXPECT_EQ(screen->btnEditProfile->title(), "Edit Profile");
    EXPECT_FALSE(screen->btnLogout->isHidden());
    EXPECT_FALSE(screen->btnDeleteAccount->isHidden());
}

TEST_F(SettingsScreenTest, LogoutAsksAndSignsOutKeepingEverySetting) {
    ASSERT_TRUE(User::storeUser(someone()));
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // Taken before either answer, so the comparison at the end covers both the refused and the
    // confirmed logout.
    auto settingsBefore = std::make_tuple(defaults().boolForKey("AutoSave"), defaults().integerForKey("ImageQuality"),
                                          defaults().integerForKey("OutputVideoResolution"));
    driver_->tap(screen->btnLogout);
    driver_->advance(1);
    EXPECT_NE(driver_->findByTitle("Are you sure you want to logout?"), nullptr);
    ASSERT_NE(sheetButton("No"), nullptr);
    driver_->tap(sheetButton("No"));
    driver_->advance(1);
    EXPECT_NE(User::storedUser(), nullptr) << "No keeps the account";
    EXPECT_EQ(screen->lblName->text(), "Ada");

    driver_->tap(screen->btnLogout);
    driver_->advance(1);
    ASSERT_NE(sheetButton("Logout"), nullptr);
    driver_->tap(sheetButton("Logout"));
    driver_->advance(1);
    EXPECT_EQ(User::storedUser(), nullptr);
    // Checked besides storedUser, because the entry itself must be removed from the store, not
    // just fail to give a user.
    EXPECT_FALSE(defaults().hasObjectForKey(User::kDefaultsKey));
    EXPECT_EQ(screen->lblName->text(), "Welcome \nGuest!");
    EXPECT_TRUE(screen->btnLogout->isHidden());
    EXPECT_TRUE(screen->btnDeleteAccount->isHidden());
    EXPECT_EQ(settingsBefore, std::make_tuple(defaults().boolForKey("AutoSave"), defaults().integerForKey("ImageQuality"),
                                              defaults().integerForKey("OutputVideoResolution")));
    EXPECT_FALSE(ui::Toast::isVisible()) << "logout says nothing";
}

TEST_F(SettingsScreenTest, DeletingTheAccountSignsOutAndSaysItWasRemovedFromThisDevice) {
    ASSERT_TRUE(User::storeUser(someone()));
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    driver_->tap(screen->btnDeleteAccount);
    driver_->advance(1);
    EXPECT_NE(driver_->findByTitle("Delete account will be delete your account details and It will not be recover. "
                                   "Please confirm to delete account?"),
              nullptr);
    ASSERT_NE(sheetButton("Yes"), nullptr);
    EXPECT_NE(sheetButton("No"), nullptr);
    driver_->tap(sheetButton("Yes"));
    driver_->advance(0.5);
    EXPECT_EQ(User::storedUser(), nullptr);
    EXPECT_TRUE(ui::Toast::isVisible());
    // The wording speaks of this device only, and the checks here likewise cover the locally
    // stored user and the header.
    EXPECT_EQ(ui::Toast::text(), "Your account was removed from this device.");
    EXPECT_EQ(screen->lblName->text(), "Welcome \nGuest!");
}

// Whichever way the account goes, what belongs to it goes too: the name
// the watermarks are made of, their pictures, and its cached profile photo.
TEST_F(SettingsScreenTest, SigningOutForgetsTheAccountsNameAndPhoto) {
    struct Case {
        const char* button;
        const char* confirm;
    };
    const Case cases[] = {{"Logout", "Logout"}, {"Delete Account", "Yes"}};
    const std::string photo = "http://127.0.0.1:9/profile/ada.jpg";
    // Both ways out run the same checks. Everything is stored again on each pass, because the pass
    // before removed it, and openSettings builds a new stack on the same driver.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto user = someone();
        user->profilePicture = photo;
        ASSERT_TRUE(User::storeUser(user));
        defaults().setString("CustomWatermarkText", "Ada");
        for (const char* key : {"CustomWatermark", "CustomWatermark2", "CustomWatermark3"})
            defaults().setData(key, foundation::PropertyList::Bytes{1, 2, 3});
        // Puts a file where the cache would keep this photo, so no download is needed. The folder
        // is created first because nothing has been cached there yet in this test.
        const auto cached = net::ImageCache::diskPath(photo);
        std::filesystem::create_directories(cached.parent_path());
        ASSERT_TRUE(foundation::writeFileAtomically(cached, "photo bytes"));
        defaults().setBool("AutoSave", false);

        auto screen = openSettings();
        ASSERT_NE(screen, nullptr);
        // Wrapping one side in std::string compares the characters; two plain C strings would
        // compare their addresses.
        driver_->tap(c.button == std::string("Logout") ? screen->btnLogout : screen->btnDeleteAccount);
        driver_->advance(1);
        ASSERT_NE(sheetButton(c.confirm), nullptr);
        driver_->tap(sheetButton(c.confirm));
        driver_->advance(1);
        ASSERT_EQ(User::storedUser(), nullptr);
        for (const char* key : {"CustomWatermarkText", "CustomWatermark", "CustomWatermark2", "CustomWatermark3"})
            EXPECT_FALSE(defaults().hasObjectForKey(key)) << key;
        EXPECT_FALSE(std::filesystem::exists(cached));
        // Asks the cache itself too, since a copy held in memory could outlive the deleted file.
        EXPECT_FALSE(net::ImageCache::shared().cachedBytes(photo));
        EXPECT_FALSE(defaults().boolForKey("AutoSave")) << "the settings stay";
    }
}

TEST_F(SettingsScreenTest, BackPopsTheScreen) {
    auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    driver_->tap(screen->backButton);
    driver_->advance(1);
    EXPECT_EQ(top(), AppDelegate::shared()->tabBarController.get());
}

}  // namespace
}  // namespace velta::settingstest
