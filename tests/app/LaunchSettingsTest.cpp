/*
 * Checks what the launch code leaves in the stored defaults: the version counter and list,
 * one-time flags, hashtag groups, the app language and the tab badge derived from the version
 * data. The tests seed the defaults as an earlier run would have left them, call LaunchSettings,
 * and read the keys back. Several call appManagement() twice, because its second run must see what
 * the first one stored and behave as a later launch. The language tests set the device's facts
 * first, since the language is chosen from them only while none is stored.
 */
#include "app/LaunchSettings.h"

#include "tests/app/ShellTest.h"
#include "tests/support/LocaleEnvironment.h"

namespace velta::shelltest {
namespace {

using foundation::PropertyList;

class LaunchSettingsTest : public ShellTest {
protected:
    // Lists the titles in stored order, duplicates included; a key holding no array gives an empty
    // list. Each stored group must have a "Title" string, because the lookup is dereferenced
    // without a check.
    std::vector<std::string> hashTagTitles() {
        std::vector<std::string> titles;
        for (const auto& group : defaults().arrayForKey("HashTagArray").value_or(PropertyList::Array{}))
            titles.push_back(*group.find("Title")->string());
        return titles;
    }
};

TEST_F(LaunchSettingsTest, FirstLaunchRegistersTheDefaults) {
    LaunchSettings::appManagement();
    EXPECT_EQ(defaults().integerForKey("VersionUsed"), 1);
    EXPECT_EQ(defaults().arrayForKey("VersionInstalled"), PropertyList::Array{foundation::Bundle::shortVersion()});
    for (const auto& flag : LaunchSettings::migrationFlags()) {
        // Both checks are needed: a key that was never stored also reads as false, so only
        // hasStoredValueForKey shows that the launch really wrote it.
        EXPECT_TRUE(defaults().hasStoredValueForKey(flag)) << flag;
        EXPECT_FALSE(defaults().boolForKey(flag)) << flag;
    }
    // The loop above would pass for a list of any length, even an empty one. The fixed count makes
    // an added or dropped flag show up here.
    EXPECT_EQ(LaunchSettings::migrationFlags().size(), 13u);
    EXPECT_TRUE(defaults().boolForKey("VibrateEffect"));
    EXPECT_TRUE(defaults().boolForKey("NewHashTagArray2"));
    EXPECT_EQ(defaults().integerForKey("VideoTransitionType"), 1);
    EXPECT_TRUE(defaults().hasStoredValueForKey("LayoutVideo"));
    for (const char* key : {"NewBrush", "Beauty", "WatermarkImageEditor", "BackgroundsTracks", "NewTrendingMusic",
                            "nsudNewMemeDouble", "NewBackgroundsRemove", "NewArtistic", "NewCustomBrush",
                            "IsSomthingNewInStore", "IsSomthingNewInTemplate"}) {
        EXPECT_TRUE(defaults().hasStoredValueForKey(key)) << key;
        EXPECT_FALSE(defaults().boolForKey(key)) << key;
    }
    // Thirteen titles: eight starting groups followed by the five of the extension, "Photography"
    // to "Shoutout". Titles repeat, so they cannot serve as unique keys for a group.
    EXPECT_EQ(hashTagTitles(),
              (std::vector<std::string>{"Women's Fashion", "Women's Fashion", "Men\u2019s Fashion", "Beauty", "Food",
                                        "Food", "Food", "Food", "Photography", "Instagram", "Travel",
                                        "Body Building", "Shoutout"}));
    // The tags are kept as written, double spaces included.
    auto groups = *defaults().arrayForKey("HashTagArray");
    EXPECT_NE(groups[0].find("Tags")->string()->find("#stylegram  #trending"), std::string::npos);
    EXPECT_NE(groups[2].find("Tags")->string()->find("#ootdmen#fashionshow"), std::string::npos);
}

TEST_F(LaunchSettingsTest, LaterLaunchesCountAndNewVersionsRestart) {
    struct Case {
        const char* name;
        std::optional<int64_t> shareCount;
        std::optional<int64_t> expectedShareCount;
    };
    // 9999 is the value of a stopped counter. A new version turns it into 1, leaves a running 5
    // alone, and does not create a counter where there was none.
    const Case cases[] = {{"stopped counter restarts", 9999, 1},
                          {"running counter stays", 5, 5},
                          {"absent counter stays absent", std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round ends with ShareCount at 9999, so without this removal the "absent" case would
        // start with a stopped counter instead of none.
        for (const auto& key : {"ShareCount", "VersionUsed", "VersionInstalled"}) defaults().removeObjectForKey(key);
        // Ten uses of "3.0" are on record and the running version differs from it. The launch
        // therefore sets the count back to 1 and appends the running version to the list.
        defaults().setInteger("VersionUsed", 10);
        defaults().setObject("VersionInstalled", PropertyList::Array{"3.0"});
        if (c.shareCount) defaults().setInteger("ShareCount", *c.shareCount);

        LaunchSettings::appManagement();
        EXPECT_EQ(defaults().integerForKey("VersionUsed"), 1);
        EXPECT_EQ(defaults().arrayForKey("VersionInstalled"),
                  (PropertyList::Array{"3.0", foundation::Bundle::shortVersion()}));
        EXPECT_EQ(defaults().hasStoredValueForKey("ShareCount"), c.expectedShareCount.has_value());
        if (c.expectedShareCount) {
            EXPECT_EQ(defaults().integerForKey("ShareCount"), *c.expectedShareCount);
        }

        // The same version again only counts, and a stopped counter stays stopped.
        defaults().setInteger("ShareCount", 9999);
        LaunchSettings::appManagement();
        // The running version is already in the list, so the count goes from 1 to 2, the list
        // keeps its two entries, and 9999 is not restarted.
        EXPECT_EQ(defaults().integerForKey("VersionUsed"), 2);
        EXPECT_EQ(defaults().integerForKey("ShareCount"), 9999);
        EXPECT_EQ(defaults().arrayForKey("VersionInstalled")->size(), 2u);
    }
}

TEST_F(LaunchSettingsTest, UserChoicesSurviveLaterLaunches) {
    // These values are the opposite of what a first launch stores (true and 1), so a launch that
    // overwrote them would be noticed.
    defaults().setBool("VibrateEffect", false);
    defaults().setInteger("VideoTransitionType", 0);
    defaults().setObject("HashTagArray", PropertyList::Array{});
    // This flag marks the extension's groups as already added. With it set, the empty list must
    // stay empty; the next test leaves it unset and gets the five groups.
    defaults().setBool("NewHashTagArray2", true);
    defaults().setBool("IsAppUpToDateForVersion_3_0", true);
    // No version is stored, so the first call acts as a first launch and the second as a later
    // one. Neither may touch the user's values.
    LaunchSettings::appManagement();
    LaunchSettings::appManagement();
    EXPECT_FALSE(defaults().boolForKey("VibrateEffect"));
    EXPECT_EQ(defaults().integerForKey("VideoTransitionType"), 0);
    EXPECT_EQ(defaults().arrayForKey("HashTagArray"), PropertyList::Array{});
    EXPECT_TRUE(defaults().boolForKey("IsAppUpToDateForVersion_3_0"));
}

TEST_F(LaunchSettingsTest, TheExtensionIsAppendedOnlyOnce) {
    // A user who emptied the groups before the extension existed gets it once.
    defaults().setObject("HashTagArray", PropertyList::Array{});
    LaunchSettings::appManagement();
    LaunchSettings::appManagement();
    // Only the extension's five groups appear, and once each. The eight starting groups stay away
    // because the key already held a list, though an empty one.
    EXPECT_EQ(hashTagTitles(),
              (std::vector<std::string>{"Photography", "Instagram", "Travel", "Body Building", "Shoutout"}));
}

// Groups stored as something other than a list are kept aside before the
// extension's groups are written in their place.
TEST_F(LaunchSettingsTest, HashtagGroupsThatAreNoListAreKeptAsideBeforeTheExtension) {
    defaults().setString("HashTagArray", "damaged");
    LaunchSettings::appManagement();
    // The old value is kept whole under a second key, so writing the new list loses nothing.
    EXPECT_EQ(defaults().stringForKey("HashTagArray.unreadable"), "damaged");
    EXPECT_EQ(hashTagTitles(),
              (std::vector<std::string>{"Photography", "Instagram", "Travel", "Body Building", "Shoutout"}));
}

TEST_F(LaunchSettingsTest, LanguageComesFromTheDeviceOnce) {
    struct Case {
        std::vector<std::string> preferred;
        std::optional<std::string> stored;
        std::string expected;
    };
    // Only the first preferred language counts, so "fr-FR" before "hi" gives "en". "hi-IN" matches
    // by its beginning, while an empty list or the too short "h" falls back to "en". A stored "en"
    // wins over a device set to "hi".
    const Case cases[] = {
        {{"fr-FR", "hi"}, std::nullopt, "en"}, {{"hi-IN"}, std::nullopt, "hi"}, {{"en-GB"}, std::nullopt, "en"},
        {{}, std::nullopt, "en"},              {{"h"}, std::nullopt, "en"},     {{"hi"}, std::string("en"), "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected + (c.preferred.empty() ? "" : " from " + c.preferred.front()));
        defaults().removeObjectForKey("AppLanguage");
        if (c.stored) defaults().setString("AppLanguage", *c.stored);
        // The current facts are copied and only the languages replaced, so the rest of the device
        // stays as it was.
        auto facts = foundation::Device::current();
        facts.preferredLanguages = c.preferred;
        foundation::Device::set(facts);
        LaunchSettings::setLanguageFromDevice();
        EXPECT_EQ(defaults().stringForKey("AppLanguage"), c.expected);
    }
}

TEST_F(LaunchSettingsTest, LanguageFollowsTheSystemLocale) {
    struct Case {
        const char* locale;
        std::string expected;
    };
    const Case cases[] = {{"hi_IN.UTF-8", "hi"}, {"fr_FR.UTF-8", "en"}, {"C", "en"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        testsupport::LocaleEnvironment locale(testsupport::LocaleEnvironment::Values{{"LANG", c.locale}});
        // The reset must follow the change of LANG, so that the device's facts are worked out
        // again under this locale and not kept from the round before.
        foundation::Device::reset();
        // A stored language wins over the device, so the last round's result has to go first.
        defaults().removeObjectForKey("AppLanguage");
        LaunchSettings::setLanguageFromDevice();
        EXPECT_EQ(defaults().stringForKey("AppLanguage"), c.expected);
    }
    // By now the last round's locale object is out of scope, so this drops the facts read under
    // "C" before other tests run.
    foundation::Device::reset();
}

// The badge needs both a use count of 1 and more than one installed version. The count alone
// cannot tell an update from a first install, and the list alone would keep the badge on later
// starts.
TEST_F(LaunchSettingsTest, TabBadgeMarksOnlyTheFirstStartAfterAnUpdate) {
    struct Case {
        const char* name;
        std::optional<int64_t> versionUsed;
        PropertyList::Array installed;
        std::optional<std::string> badge;
    } cases[] = {
        {"first start after an update", 1, {"3.3.1", "3.3.2"}, "1"},
        {"first start ever", 1, {"3.3.2"}, std::nullopt},
        {"second start after an update", 2, {"3.3.1", "3.3.2"}, std::nullopt},
        {"nothing stored", std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The defaults carry over between rows, so a row without a count has to remove the 2 left
        // by the row before it.
        if (c.versionUsed) defaults().setInteger("VersionUsed", *c.versionUsed);
        else defaults().removeObjectForKey("VersionUsed");
        defaults().setObject("VersionInstalled", c.installed);
        // A fresh item for each row keeps the "1" of the first row from showing up in the later
        // ones.
        ui::TabBarItem item;
        LaunchSettings::manageTabBarItemCount(item);
        EXPECT_EQ(item.badgeValue(), c.badge) << c.name;
    }
}

}  // namespace
}  // namespace velta::shelltest
