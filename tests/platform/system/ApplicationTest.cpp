/*
 * Checks how the shared Application object and MailComposer answer requests to open addresses,
 * change icons and send mail. Tests set the Settings, make a call, drain the main loop so that
 * completions run, and then look at two traces: the commands collected by launched() and the
 * events kept by EventRecorder. Application is a singleton, so state set by one call stays for the
 * next within a test, and reset() stands for a new start of the program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Settings.h"
#include "platform/system/Application.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/MailComposer.h"
#include "tests/platform/system/SystemFixture.h"

namespace systemtest {
namespace {

using sys::Application;
using sys::EventRecorder;

class ApplicationTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        // The number 7 is no scheme name; the list must still work with such an entry in it.
        foundation::Settings::setForTesting({{"installedApps", {"instagram", "fb", 7}}});
    }
    // Opens `url` and returns the completion's answer.
    bool open(const std::string& url) {
        // -1 means not answered yet, which tells a completion that never ran from one that
        // answered no. The lambda writes to this local, so the loop must be drained before the
        // function returns.
        int answer = -1;
        Application::shared().openURL(url, [&](bool ok) { answer = ok ? 1 : 0; });
        EXPECT_EQ(answer, -1);  // answers on a later turn of the main loop
        loop().drain();
        EXPECT_NE(answer, -1) << url;
        return answer == 1;
    }
};

// Schemes compare without regard to case and as a whole: fbauth2 is not accepted just because it
// begins with the listed fb.
TEST_F(ApplicationTest, CanOpenWebAddressesAndTheAppsTheSettingsListAsInstalled) {
    struct Case {
        const char* url;
        bool can;
    } cases[] = {
        {"instagram://app", true},
        {"INSTAGRAM://library?LocalIdentifier=x", true},
        {"fb://profile", true},
        {"fbauth2:/", false},
        {"whatsapp://app", false},
        {"https://example.com", true},
        {"http://example.com", true},
        {"no scheme at all", false},
        {"://nothing", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Application::shared().canOpenURL(c.url), c.can) << c.url;
    // Refused and malformed queries are recorded too, one event for each of the ten cases.
    EXPECT_EQ(EventRecorder::shared().eventsOfKind("canOpenURL").size(), std::size(cases));
}

TEST_F(ApplicationTest, OpensWebAddressesWithTheDesktopOpenerAndRecordsEveryRequest) {
    struct Case {
        const char* url;
        bool opened;
        bool launches;
    } cases[] = {
        {"https://example.com/page?a=1&b=2", true, true},
        {"mailto:help@example.com?subject=Hi", true, true},
        {"instagram://user?username=velta", true, false},
        {"whatsapp://app", false, false},
        {"file:///etc/passwd", false, false},
        {"https://example.com/a b", false, false},      // spaces are not part of an address
        {"https://example.com/\nsecond", false, false},  // control characters
        {"-https://example.com", false, false},         // taken for an option
        {"http:example.com", false, false},
    };
    for (const auto& c : cases) {
        // The list of launches grows over the whole loop, so each case compares with the count
        // before it.
        size_t before = launched().size();
        EXPECT_EQ(open(c.url), c.opened) << c.url;
        // Has to be an ASSERT: if nothing had been launched, back() below would read an empty
        // vector.
        ASSERT_EQ(launched().size(), before + (c.launches ? 1 : 0)) << c.url;
        if (c.launches) {
            // The address is one argument of its own, unchanged, so characters such as & and ?
            // need no quoting.
            EXPECT_EQ(launched().back(), (std::vector<std::string>{"xdg-open", c.url}));
        }
        auto recorded = EventRecorder::shared().eventsOfKind("openURL").back().detail;
        EXPECT_EQ(recorded["url"], c.url);
        EXPECT_EQ(recorded["opened"], c.opened);
    }
}

TEST_F(ApplicationTest, AnOpenerThatFailsAnswersNo) {
    launcherSucceeds_ = false;
    EXPECT_FALSE(open("https://example.com"));
    // The opener was still tried once; the no comes from its failure and not from a check of the
    // address.
    EXPECT_EQ(launched().size(), 1u);
}

TEST_F(ApplicationTest, RecordsIdleTimerStatusBarIconsSettingsAndReviews) {
    auto& app = Application::shared();
    app.setIdleTimerDisabled(true);
    app.setStatusBarHidden(true, true);
    app.setStatusBarStyle(sys::StatusBarStyle::LightContent);
    // Starts as a value no success gives: an empty string means accepted, so an untouched "unset"
    // shows that the completion never ran.
    std::string iconError = "unset";
    // SetUp lists no alternateIconNames, and the name is still accepted here. The limit to
    // declared names is tested with a list in place.
    app.setAlternateIconName("AppIcon2", [&](const std::string& e) { iconError = e; });
    app.openSettingsPage();
    app.requestReview();
    loop().drain();
    EXPECT_TRUE(app.isIdleTimerDisabled());
    EXPECT_TRUE(app.isStatusBarHidden());
    EXPECT_EQ(app.statusBarStyle(), sys::StatusBarStyle::LightContent);
    EXPECT_EQ(app.alternateIconName(), "AppIcon2");
    EXPECT_EQ(iconError, "");
    std::vector<std::string> kinds;
    for (const auto& e : EventRecorder::shared().events()) kinds.push_back(e.kind);
    // statusBar appears twice because hiding the bar and changing its style both record under that
    // kind. The order is that of the calls.
    EXPECT_EQ(kinds, (std::vector<std::string>{"idleTimer", "statusBar", "statusBar", "alternateIcon", "openSettings",
                                               "requestReview"}));
    EXPECT_EQ(EventRecorder::shared().eventsOfKind("idleTimer")[0].detail["disabled"], true);
}

TEST_F(ApplicationTest, OnlyDeclaredAlternateIconsCanBeSet) {
    foundation::Settings::setForTesting({{"alternateIconNames", {"AppIcon1", "AppIcon2"}}});
    auto& app = Application::shared();
    struct Case {
        // The empty name stands for the primary icon and is accepted without being declared.
        // Unlike URL schemes, icon names are case sensitive.
        const char* name;
        bool accepted;
    } cases[] = {{"AppIcon2", true}, {"AppIcon9", false}, {"appicon1", false}, {"", true}, {"AppIcon1", true}};
    std::string current;
    for (const auto& c : cases) {
        std::string error = "unset";
        app.setAlternateIconName(c.name, [&](const std::string& e) { error = e; });
        loop().drain();
        EXPECT_EQ(error.empty(), c.accepted) << c.name << ": " << error;
        // Follows the last accepted name: AppIcon2 stays through the two refusals, then comes the
        // empty name, then AppIcon1.
        if (c.accepted) current = c.name;
        EXPECT_EQ(app.alternateIconName(), current) << "a refused name changes nothing";
    }
}

// The icon chosen is the one the next start shows; the window layer hears
// of every change it is to show.
TEST_F(ApplicationTest, TheChosenIconIsKeptForTheNextStartAndTheWindowIsTold) {
    foundation::Settings::setForTesting({{"alternateIconNames", {"AppIcon1", "AppIcon2"}}});
    auto& app = Application::shared();
    std::vector<std::string> told;
    app.setIconObserver([&](const std::string& name) { told.push_back(name); });
    app.setAlternateIconName("AppIcon2");
    app.setAlternateIconName("AppIcon9");  // refused: nothing to show or keep
    loop().drain();
    EXPECT_EQ(told, std::vector<std::string>{"AppIcon2"});

    // Drops what is held in memory, so the name read next must come from where it was kept.
    app.reset();  // as a new start finds it
    EXPECT_EQ(app.alternateIconName(), "AppIcon2");
    app.setAlternateIconName("");
    loop().drain();
    app.reset();
    EXPECT_EQ(app.alternateIconName(), "") << "the primary icon is kept too";

    // A kept name the app no longer declares gives the primary icon.
    app.setAlternateIconName("AppIcon1");
    loop().drain();
    // The new list must be in place before reset(), so that the kept AppIcon1 is judged against a
    // list without it.
    foundation::Settings::setForTesting({{"alternateIconNames", {"AppIcon2"}}});
    app.reset();
    EXPECT_EQ(app.alternateIconName(), "");
}

TEST_F(ApplicationTest, MailOpensAMailtoAddressOnlyWhenMailCanBeSent) {
    sys::MailMessage message;
    // Only the first is usable. The second would smuggle a bcc field into the address through its
    // question mark, and the third has no @ sign; both are left out of the result below.
    message.toRecipients = {"support@example.com", "x@y.z?bcc=victim@example.com", "not-an-address"};
    message.subject = "Feedback - Ridud Uvudar";
    message.body = "<html><body>Hi & bye</body></html>";
    message.isHTML = true;

    // SetUp does not set canSendMail, and a missing setting counts as no.
    EXPECT_FALSE(sys::MailComposer::canSendMail());
    EXPECT_FALSE(sys::MailComposer::compose(message));
    EXPECT_TRUE(launched().empty());

    foundation::Settings::setForTesting({{"canSendMail", true}});
    // Spaces become %20 and not a plus sign, and the & in the body becomes %26, since a bare one
    // would begin a new field. The HTML tags are kept as text.
    EXPECT_EQ(sys::MailComposer::mailtoAddress(message),
              "mailto:support@example.com?subject=Feedback%20-%20Ridud%20Uvudar&body=%3Chtml%3E%3Cbody%3EHi%20%26%20bye%3C%2Fbody%3E%3C%2Fhtml%3E");
    bool sent = false;
    EXPECT_TRUE(sys::MailComposer::compose(message, [&](bool ok) { sent = ok; }));
    loop().drain();
    EXPECT_TRUE(sent);
    ASSERT_EQ(launched().size(), 1u);
    EXPECT_EQ(launched()[0][1], sys::MailComposer::mailtoAddress(message));
    // One event for each compose() call, so the refused one is recorded as well.
    EXPECT_EQ(EventRecorder::shared().eventsOfKind("mail").size(), 2u);
}

}  // namespace
}  // namespace systemtest
