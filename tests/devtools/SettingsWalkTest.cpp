// Settings as a person reaches it in the real program: from home's
// "Settings" button, its switches and choices write the defaults file,
// "Logout" signs a stored account out, feedback goes out as a mail address
// with the device details, and the privacy policy opens the web page
// screen. What the system layer is asked to open is logged, which is what
// these runs read back.

#include <fstream>

#include "model/User.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

// A phone tall enough to show every section of the settings table at once.
constexpr const char* kTallPhone = R"({"device": {"screenWidth": 390, "screenHeight": 1180, "scale": 2}})";

class SettingsWalkTest : public walktest::WalkFixture {
protected:
    // Stores a signed-in account in the defaults of the next run's container.
    void storeAccount(const std::string& name) {
        auto file = preferences(runs_ + 1);
        fs::create_directories(file.parent_path());
        foundation::UserDefaults defaults(file);
        auto user = std::make_shared<velta::User>();
        user->name = name;
        user->email = "walker@example.com";
        auto bytes = foundation::KeyedArchiver::archivedData(user);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(defaults.setData(velta::User::kDefaultsKey, foundation::PropertyList::Bytes(bytes->begin(), bytes->end())));
        ASSERT_TRUE(defaults.synchronize());
    }
    // A query value of a mailto address, decoded.
    static std::string mailField(const std::string& address, const std::string& field) {
        auto at = address.find(field + "=");
        if (at == std::string::npos) return "";
        auto start = at + field.size() + 1;
        auto end = address.find('&', start);
        return foundation::percentDecode(address.substr(start, end == std::string::npos ? std::string::npos : end - start))
            .value_or("");
    }
};

TEST_F(SettingsWalkTest, SwitchesChoicesAndLogoutFromHome) {
    storeAccount("Walker");
    auto shot = dir_ / "shots" / "settings.png";
    auto run = walk({}, walktest::kStartUp +
                            "tap \"Settings\"\n"
                            "wait-for Settings/SettingsViewController\n"
                            "wait 1\n"
                            "tap \"AutoSave\"\n"        // the row's switch
                            "tap \"Image Quality\"\n"   // the row: its choice list
                            "wait 1\n"
                            "tap \"High\"\n"
                            "wait 1\n"
                            "tap \"Logout\"\n"          // the header's button ...
                            "wait 1\n"
                            "tap \"Logout\"\n"          // ... and the sheet's
                            "wait 2\n"
                            "screenshot " + shot.string() + "\n"
                            "tap \"Get Start\"\n"       // the guest header's button shows
                            "wait 1\n",
                    kTallPhone);
    ASSERT_EQ(run.status, 0) << run.errors;

    foundation::UserDefaults defaults(preferences(runs_));
    EXPECT_TRUE(defaults.hasObjectForKey("AutoSave"));
    EXPECT_FALSE(defaults.boolForKey("AutoSave")) << "AutoSave turned off";
    EXPECT_EQ(defaults.integerForKey("ImageQuality"), 3);
    EXPECT_FALSE(defaults.hasObjectForKey(velta::User::kDefaultsKey)) << "signed out";
    EXPECT_TRUE(defaults.boolForKey("ReminderToUseApp")) << "other settings stay";

    // Every section shows: down a column between the row icons and titles
    // (clear of the cards' round corners), the last five white runs are the
    // five sections' cards of 1, 3, 4, 3 and 3 rows of 58 points, each
    // ending on screen.
    auto decoded = graphics::ImageCodec::decodeFile(shot);
    ASSERT_TRUE(decoded.image) << decoded.error;
    const auto& image = *decoded.image;
    const double scale = image.pixelWidth() / 390.0;
    const int x = static_cast<int>(66 * scale);
    std::vector<int> runs;  // heights in points of the white runs
    int length = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        auto c = image.colorAt(x, y);
        bool white = c.r > 0.99 && c.g > 0.99 && c.b > 0.99;
        if (white) ++length;
        if (!white && length) {
            if (length / scale >= 40) runs.push_back(static_cast<int>(length / scale + 0.5));
            length = 0;
        }
    }
    ASSERT_GE(runs.size(), 5u) << "white runs down the cards";
    const int rows[] = {1, 3, 4, 3, 3};
    for (int s = 0; s < 5; ++s) EXPECT_NEAR(runs[runs.size() - 5 + s], rows[s] * 58, 1) << "section " << s + 1;
}

TEST_F(SettingsWalkTest, FeedbackMailsTheDeviceDetailsAndPrivacyOpensTheWebPage) {
    // Mail can be sent; the device's model and system are what the mail reports.
    const std::string settings =
        R"({"device": {"screenWidth": 390, "screenHeight": 1180, "scale": 2, "model": "Walk Phone",)"
        R"( "systemVersion": "16.4"}, "canSendMail": true, "supportMail": "help@example.org",)"
        R"( "privacyPolicyURL": "https://example.org/privacy"})";
    auto run = walk({}, walktest::kStartUp +
                            "tap \"Settings\"\n"
                            "wait-for Settings/SettingsViewController\n"
                            "wait 1\n"
                            "tap \"Send Feedback/Bug\"\n"
                            "wait 1\n"
                            "tap \"Privacy Policy\"\n"
                            "wait-for Settings/WebViewController\n"
                            "wait 1\n"
                            "tap \"Back\"\n"
                            "wait-for Settings/SettingsViewController\n",
                    settings);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto opened = openedAddresses(run.errors);
    ASSERT_EQ(opened.size(), 2u) << run.errors;

    const auto& mail = opened[0];
    ASSERT_EQ(mail.rfind("mailto:help@example.org?", 0), 0u) << mail;
    EXPECT_EQ(mailField(mail, "subject"), "Feedback - Ridud Uvudar");
    auto body = mailField(mail, "body");
    for (const std::string& part :
         {std::string("App Name: Ridud Uvudar"), "App Version: " + foundation::Bundle::shortVersion(),
          std::string("Model: Walk Phone"), std::string("Platform: "), std::string("System Version: 16.4")})
        EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;

    EXPECT_EQ(opened[1], "https://example.org/privacy") << "the web page loads the policy";
}

}  // namespace
