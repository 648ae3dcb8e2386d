// The invitation sheet: the referral code shown and copied, the three ways
// of inviting and what each tells the presenter, and a signed-out user,
// who has no code to show, copy or share.

#include "account/InviteFriendViewController.h"
#include "model/User.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Settings.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/ShareSheet.h"
#include "tests/account/AccountTest.h"

namespace velta::accounttest {
namespace {

// Keeps the answers in the order they arrive, so a test can tell a presenter that was never told
// (an empty list) from one that was told false.
class Presenter : public InviteFriendDelegate {
public:
    void invitingFriendIsCompleted(bool completed) override { answers.push_back(completed); }
    std::vector<bool> answers;
};

class InviteFriendTest : public LinkOpeningTest {
protected:
    // The share sheet is shared by the whole process, so an open sheet left from an earlier test
    // is dropped first. The empty app list then makes every test begin with no other app
    // installed; a test that needs one calls useApps again.
    void SetUp() override {
        LinkOpeningTest::SetUp();
        sys::ShareSheet::shared().reset();
        useApps({});
    }
    void TearDown() override {
        sys::ShareSheet::shared().reset();
        LinkOpeningTest::TearDown();
    }
    // Both links go in with each call, so a test that changes the app list halfway keeps the
    // addresses its expected texts are built on.
    static void useApps(std::vector<std::string> apps) {
        foundation::Settings::setForTesting(
            {{"installedApps", apps}, {"invitationLink", "https://invite.test/velta"}, {"appStorePageURL", "https://store.test/velta"}});
    }
    // A missing code and an empty one are different stored users, and both can be made here. A
    // failed ASSERT leaves only this helper, not the calling test.
    static void signIn(std::optional<std::string> code) {
        auto user = std::make_shared<User>();
        user->name = "Asha";
        user->referralCode = code;
        ASSERT_TRUE(User::storeUser(user));
    }
    // The sheet presented over a plain screen, with `presenter_` as delegate.
    std::shared_ptr<InviteFriendViewController> present() {
        // The presenting screen is kept in the fixture because sheetOpen() asks it, even after the
        // sheet has closed.
        base_ = std::make_shared<ui::ViewController>();
        driver_->show(base_);
        auto sheet = std::dynamic_pointer_cast<InviteFriendViewController>(
            ui::ScreenFactory::instantiate("Extra", "InviteFriendViewController"));
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and a null goes back for the caller to assert on.
        EXPECT_TRUE(sheet);
        if (!sheet) return nullptr;
        // The fixture shares ownership of the presenter, so its answers can be read after the
        // sheet has gone.
        sheet->delegate = presenter_;
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
        base_->present(sheet, false);
        driver_->advance(0.5);
        return sheet;
    }
    // Valid only after present(), which creates base_.
    bool sheetOpen() const { return base_->presentedViewController() != nullptr; }

    std::shared_ptr<Presenter> presenter_ = std::make_shared<Presenter>();
    std::shared_ptr<ui::ViewController> base_;
};

TEST_F(InviteFriendTest, CodeIsShownCopiedAndShared) {
    signIn("AB12");
    auto sheet = present();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->btnCode->title(), "AB12");
    driver_->tap(sheet->btnCode);
    driver_->advance(0.1);
    EXPECT_EQ(sys::Pasteboard::general().string(), "AB12");
    EXPECT_EQ(ui::Toast::text(), "Copied");
    EXPECT_TRUE(sheetOpen()) << "copying keeps the sheet";
    driver_->advance(3);  // the toast goes

    driver_->tap(sheet->btnShare);
    driver_->advance(0.5);
    // Nobody answers this sheet, so it is still listed as open and its items can be read; TearDown
    // clears it.
    auto sheets = sys::ShareSheet::shared().openSheets();
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].items.size(), 1u);
    EXPECT_EQ(sheets[0].items[0].text,
              "I am using VELTA !! A Great Photo & Video Editor. Have a try this !!\n\n"
              "Use AB12 code while sigup.https://invite.test/velta");
}

TEST_F(InviteFriendTest, WithoutACodeNothingIsShownCopiedOrShared) {
    // With the loop over signedIn this makes four passes: two signed out, where the code is not
    // used, then one signed in without a code and one with an empty code.
    const std::optional<std::string> codes[] = {std::nullopt, std::string()};
    for (bool signedIn : {false, true}) {
        for (const auto& code : codes) {
            // Removes the user stored by the pass before, as all passes share one set of defaults.
            foundation::UserDefaults::standard().removeObjectForKey(User::kDefaultsKey);
            if (signedIn) signIn(code);
            // A marker text: copying even an empty code would replace it, which a pasteboard that
            // started empty could not show.
            sys::Pasteboard::general().setString("kept");
            ui::Toast::dismiss();
            auto sheet = present();
            ASSERT_TRUE(sheet);
            EXPECT_EQ(sheet->btnCode->title(), "");
            driver_->tap(sheet->btnCode);
            driver_->advance(0.1);
            EXPECT_EQ(sys::Pasteboard::general().string(), "kept");
            EXPECT_FALSE(ui::Toast::isVisible());
            // Without a code the whole "Use ... code" sentence is left out and the link follows
            // the blank line directly.
            const auto text = InviteFriendViewController::shareText(InviteFriendViewController::referralCode());
            EXPECT_EQ(text, "I am using VELTA !! A Great Photo & Video Editor. Have a try this !!\n\n"
                            "https://invite.test/velta");
            base_->dismiss(false);
            driver_->advance(0.5);
        }
    }
}

TEST_F(InviteFriendTest, WhatsAppSendsTheEncodedInvitationOrSaysItIsMissing) {
    signIn("AB12");
    auto sheet = present();
    ASSERT_TRUE(sheet);
    driver_->tap(sheet->btnWhatsApp);
    driver_->advance(0.5);
    EXPECT_EQ(ui::Toast::text(), "WhatsApp not installed.");
    EXPECT_TRUE(sys::EventRecorder::shared().eventsOfKind("openURL").empty());
    EXPECT_TRUE(sheetOpen());
    EXPECT_TRUE(presenter_->answers.empty());
    driver_->advance(3);  // the toast goes

    // The sheet from the failed attempt is used again, so the app list has to be consulted at the
    // tap and not only when the sheet opens.
    useApps({"whatsapp"});
    driver_->tap(sheet->btnWhatsApp);
    driver_->advance(1);
    auto opened = sys::EventRecorder::shared().eventsOfKind("openURL");
    ASSERT_EQ(opened.size(), 1u);
    const std::string address = opened[0].detail.value("url", std::string());
    const std::string prefix = "whatsapp://send?text=";
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    ASSERT_EQ(address.rfind(prefix, 0), 0u) << address;
    // The search begins after the prefix, where the message starts. A raw "&" or "#" there would
    // end the text value early, and a space or line break does not belong in a link.
    EXPECT_EQ(address.find_first_of(" \n&#", prefix.size()), std::string::npos) << address;
    // Decoding must give back the exact message, line break included. This text has its own
    // wording and carries no referral code, although the user has one.
    EXPECT_EQ(foundation::percentDecode(address.substr(prefix.size())),
              "I am using Velta !! A Great Photo - Video Editor. Have a try this !!\nhttps://invite.test/velta");
    // A single true also shows that the earlier attempt without the app added nothing later.
    EXPECT_EQ(presenter_->answers, std::vector<bool>{true});
    EXPECT_FALSE(sheetOpen());
}

TEST_F(InviteFriendTest, FacebookAndShareSheetTellThePresenterOnlyWhenCompleted) {
    signIn("AB12");
    using Outlet = std::shared_ptr<ui::Button> InviteFriendViewController::*;
    // The loop goes over member pointers, so each button runs through the same steps on a sheet of
    // its own.
    for (Outlet button : {&InviteFriendViewController::btnFacebook, &InviteFriendViewController::btnShare}) {
        // The presenter is shared by both rounds, and the first one ends with a true in its list.
        presenter_->answers.clear();
        auto sheet = present();
        ASSERT_TRUE(sheet);
        driver_->tap((*sheet).*button);
        driver_->advance(0.5);
        ASSERT_TRUE(sys::ShareSheet::shared().answerNext(false));
        driver_->advance(1);
        EXPECT_TRUE(presenter_->answers.empty());
        EXPECT_TRUE(sheetOpen()) << "a cancelled share leaves the sheet open";

        driver_->tap((*sheet).*button);
        driver_->advance(0.5);
        auto open = sys::ShareSheet::shared().openSheets();
        // One open sheet means that the cancelled one has left the list and that the second tap
        // opened a new one.
        ASSERT_EQ(open.size(), 1u);
        // Only the Facebook button names a service and shares the store page; the other button's
        // text is checked in CodeIsShownCopiedAndShared.
        if (button == &InviteFriendViewController::btnFacebook) {
            EXPECT_EQ(open[0].service, sys::ShareService::Facebook);
            EXPECT_EQ(open[0].items.at(0).url, "https://store.test/velta");
        }
        ASSERT_TRUE(sys::ShareSheet::shared().answerNext(true, "com.apple.UIKit.activity.Message"));
        driver_->advance(1);
        EXPECT_EQ(presenter_->answers, std::vector<bool>{true});
        EXPECT_FALSE(sheetOpen());
    }
}

TEST_F(InviteFriendTest, ATapBesideTheButtonsClosesWithoutTellingThePresenter) {
    signIn("AB12");
    auto sheet = present();
    ASSERT_TRUE(sheet);
    driver_->tap(sheet->btnMessage);  // a button that does nothing
    driver_->advance(1);
    EXPECT_TRUE(sheetOpen());
    // A point near the top left corner, away from the sheet's buttons.
    driver_->tap(foundation::Point{10, 20});
    driver_->advance(1);
    EXPECT_FALSE(sheetOpen());
    // Closing this way does not even send a false.
    EXPECT_TRUE(presenter_->answers.empty());
}

}  // namespace
}  // namespace velta::accounttest
