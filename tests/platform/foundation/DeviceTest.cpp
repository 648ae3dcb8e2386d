/*
 * Checks where the facts about the device come from: built-in defaults, a settings file among the
 * resources, another in the app container that goes over it, and the locale variables for the
 * languages. Settings and Device hold state for the whole process, so the fixture clears both
 * before and after a test. A test puts its files, settings or variables in place first and only
 * then calls Device::current(). The tables for versions and locale variables pass their input in
 * directly.
 */
#include "platform/foundation/Device.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "tests/support/AppTest.h"
#include "tests/support/LocaleEnvironment.h"

using namespace foundation;

namespace {

class DeviceTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown, so its container is in place
        // whenever the settings are reloaded.
        AppTest::SetUp();
        Settings::reload();
        Device::reset();
    }
    void TearDown() override {
        // Null takes away settings that a test set by hand; reload and reset then keep its facts
        // from reaching the next test.
        Settings::setForTesting(nullptr);
        Settings::reload();
        Device::reset();
        AppTest::TearDown();
    }
};

// Gives the hardware name the kernel reports, which is the expected default for the machine. The
// struct starts zeroed, so a failed call yields an empty string.
std::string unameMachine() {
    struct utsname u {};
    uname(&u);
    return u.machine;
}

TEST_F(DeviceTest, PhoneDefaultsWithoutSettings) {
    // With no locale variables and empty settings nothing names a language, so the fallbacks "en"
    // and "US" must show, whatever the machine running the test is set to.
    testsupport::LocaleEnvironment locale(testsupport::LocaleEnvironment::Values{});
    Settings::setForTesting(Json::object());
    DeviceFacts d = Device::current();
    EXPECT_EQ(d.screenBounds(), Rect(0, 0, 390, 844));
    EXPECT_EQ(d.scale, 3);
    EXPECT_EQ(d.safeAreaInsets, (EdgeInsets{47, 0, 34, 0}));
    EXPECT_EQ(d.idiom, DeviceIdiom::Phone);
    EXPECT_EQ(d.machine, unameMachine());
    EXPECT_EQ(d.preferredLanguages, std::vector<std::string>{"en"});
    EXPECT_EQ(d.regionCode, "US");
}

TEST_F(DeviceTest, ContainerSettingsOverrideAndBadTypesAreIgnored) {
    ASSERT_TRUE(writeFileAtomically(container().root() / "Settings.json", R"({
        "device": {"screenWidth": 820, "screenHeight": 1180, "scale": 2, "idiom": "tablet",
                   "safeAreaInsets": {"top": 24, "bottom": 20},
                   "systemVersion": "16.4.1", "machine": "tablet-7",
                   "preferredLanguages": ["de-DE", "en"], "regionCode": "DE",
                   "model": 42}
    })"));
    std::vector<std::string> logged;
    // The sink replaces the global one and writes to a local vector, so the old sink must return
    // before the vector goes away. That is done before the ASSERT below, which would leave the
    // function early.
    auto old = setLogSink([&](std::string_view l) { logged.emplace_back(l); });
    DeviceFacts d = Device::current();
    setLogSink(old);

    EXPECT_EQ(d.screenSize, (Size{820, 1180}));
    EXPECT_EQ(d.scale, 2);
    EXPECT_EQ(d.idiom, DeviceIdiom::Tablet);
    // The insets run top, left, bottom, right. The settings give only top and bottom, and the
    // other two are 0.
    EXPECT_EQ(d.safeAreaInsets, (EdgeInsets{24, 0, 20, 0}));
    EXPECT_EQ(d.systemVersion, "16.4.1");
    EXPECT_EQ(d.machine, "tablet-7");
    EXPECT_EQ(d.preferredLanguages, (std::vector<std::string>{"de-DE", "en"}));
    EXPECT_EQ(d.regionCode, "DE");
    EXPECT_EQ(d.model, "Phone") << "a number is no model name";
    // The wrongly typed model is the one complaint; it costs only that key, and its neighbours
    // still count.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("model"), std::string::npos);
}

TEST_F(DeviceTest, ContainerFileMergesOverBundleDefaults) {
    testsupport::TempDir bundle;
    // Objects merge key by key. The container names only the region, so the scale of 2 from here
    // survives; replacing "device" whole would bring back the default 3.
    ASSERT_TRUE(writeFileAtomically(bundle / "Settings.json",
                                    R"({"backEnd": "http://127.0.0.1:1", "device": {"scale": 2, "regionCode": "GB"}})"));
    ASSERT_TRUE(writeFileAtomically(container().root() / "Settings.json", R"({"device": {"regionCode": "FR"}})"));
    setenv("VELTA_RESOURCES", bundle.path().c_str(), 1);
    // The variable is set after SetUp loaded its state, so the settings must be read again. Both
    // answers are taken before the variable is removed.
    Settings::reload();
    Json backEnd = Settings::value("backEnd");
    DeviceFacts d = Device::current();
    unsetenv("VELTA_RESOURCES");

    EXPECT_EQ(backEnd, "http://127.0.0.1:1");
    EXPECT_EQ(d.scale, 2);
    EXPECT_EQ(d.regionCode, "FR");
    EXPECT_TRUE(Settings::value("missing").is_null());
}

TEST_F(DeviceTest, BrokenSettingsFileIsLoggedAndDefaultsHold) {
    ASSERT_TRUE(writeFileAtomically(container().root() / "Settings.json", "{\"device\": "));
    std::vector<std::string> logged;
    // The settings are read inside Device::current(), so the sink has to be in place before that
    // call to catch the message.
    auto old = setLogSink([&](std::string_view l) { logged.emplace_back(l); });
    DeviceFacts d = Device::current();
    setLogSink(old);
    EXPECT_EQ(d.screenSize, (Size{390, 844}));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("Settings.json"), std::string::npos);
}

TEST_F(DeviceTest, TestsCanSetFactsOutright) {
    DeviceFacts tablet;
    tablet.idiom = DeviceIdiom::Tablet;
    tablet.systemVersion = "10.2";
    Device::set(tablet);
    EXPECT_EQ(Device::current(), tablet);
    EXPECT_FALSE(Device::systemVersionAtLeast("10.3"));
    EXPECT_TRUE(Device::systemVersionAtLeast("10.0"));
}

TEST(DeviceVersionTest, CompareVersionsTable) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts compare as numbers, so 10.10 is above 10.9 although it sorts lower as text. Missing
    // parts count as 0, which makes "10.3" equal "10.3.0" and an empty version equal "0"; letters
    // after a number are ignored.
    const Case cases[] = {
        {"10.3", "10.3", 0},  {"10.3", "10.3.0", 0}, {"10.10", "10.9", 1}, {"9.3", "10.0", -1},
        {"17.0", "10.3", 1},  {"10", "10.0.1", -1},  {"", "0", 0},          {"11.0b", "11.0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Device::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Swapping the two sides must flip the sign, so each row also tests the opposite order.
        EXPECT_EQ(Device::compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST_F(DeviceTest, LanguagesComeFromTheLocaleEnvironment) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::vector<std::string> expected;
    };
    // LC_ALL wins over LC_MESSAGES, and that over LANG. The encoding after the dot and the
    // modifier after the @ are dropped, and the underscore becomes a hyphen. In the LANGUAGE row
    // the empty entry between two colons is skipped, and en-GB, named by both variables, appears
    // once.
    const Case cases[] = {
        {"nothing set", {}, {}},
        {"LANG alone", {{"LANG", "hi_IN.UTF-8"}}, {"hi-IN"}},
        {"LC_MESSAGES over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr-FR"}},
        {"LC_ALL over both", {{"LANG", "en_US"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "hi_IN@latin"}}, {"hi-IN"}},
        {"LANGUAGE lists preferences first",
         {{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "hi:fr_FR::en_GB"}},
         {"hi", "fr-FR", "en-GB"}},
        {"LANGUAGE ignored in the C locale", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "hi"}}, {}},
        {"POSIX names no language", {{"LC_ALL", "POSIX"}}, {}},
        {"a malformed value is skipped", {{"LANG", "hi/../IN"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Works as getenv does, with null for an unset name. The pointer belongs to the row's map,
        // which outlives the call.
        auto lookup = [&](const char* name) -> const char* {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(localeLanguages(lookup), c.expected);
    }
}

TEST_F(DeviceTest, TheProcessLocaleGivesTheLanguagesUnlessTheSettingsDo) {
    testsupport::LocaleEnvironment locale(testsupport::LocaleEnvironment::Values{{"LANG", "hi_IN.UTF-8"}});
    Settings::setForTesting(Json::object());
    Device::reset();
    EXPECT_EQ(Device::current().preferredLanguages, std::vector<std::string>{"hi-IN"});

    Settings::setForTesting(Json{{"device", {{"preferredLanguages", Json::array({"de-DE"})}}}});
    // Without a second reset, the facts drawn from the locale above could still be the answer.
    Device::reset();
    EXPECT_EQ(Device::current().preferredLanguages, std::vector<std::string>{"de-DE"});
}

}  // namespace
