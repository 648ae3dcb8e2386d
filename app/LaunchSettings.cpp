/*
 * Prepares the user defaults for a start of the app. appManagement updates the launch counter and
 * the list of versions, fills in absent keys through registerIfAbsent, then seeds the hashtag
 * groups and extends them once. manageTabBarItemCount reads the counter and the version list that
 * appManagement writes, so it describes the current start only when called after it.
 * setLanguageFromDevice stands apart and touches only the language key.
 */
#include "app/LaunchSettings.h"

#include <algorithm>

#include "platform/foundation/ArchivedDefaults.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace {

// The seeded and the appended groups are both built here, so they share the same two keys. The
// tags of a group stay one string, separated by spaces, not an array.
foundation::PropertyList group(const char* title, const char* tags) {
    return foundation::PropertyList::Dictionary{{"Title", title}, {"Tags", tags}};
}

}  // namespace

const std::vector<std::string>& LaunchSettings::migrationFlags() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. A name added here is registered as false on the next start, while flags already
    // stored keep their value.
    static const std::vector<std::string> flags = {
        "IsAppUpToDateForVersion_3_0",    "IsAppUpToDateForVersion_3_0_2",  "IsAppUpToDateForVersion_3_0_4",
        "IsAppUpToDateForVersion_3_0_6",  "IsAppUpToDateForVersion_3_0_15", "IsAppUpToDateForVersion_3_0_17",
        "IsAppUpToDateForVersion_3_1_02", "IsAppUpToDateForVersion_3_1_11", "IsAppUpToDateForVersion_3_1_13",
        "IsAppUpToDateForVersion_3_2_03", "IsAppUpToDateForVersion_3_2_08", "IsAppUpToDateForVersion_3_2_10",
        "IsAppUpToDateForVersion_3_3_02",
    };
    return flags;
}

void LaunchSettings::registerIfAbsent(std::string_view key, const foundation::PropertyList& value) {
    auto& defaults = foundation::UserDefaults::standard();
    // The test is for presence, not for the value, so a stored false or 0 counts as set. For
    // example, a "VibrateEffect" the user turned off stays false although its default is true.
    // Nothing is synchronized here; appManagement does that once after its last write.
    if (!defaults.hasStoredValueForKey(key)) defaults.setObject(key, value);
}

void LaunchSettings::setLanguageFromDevice() {
    auto& defaults = foundation::UserDefaults::standard();
    // Once a language is stored, a later change of the device's language has no effect here.
    if (defaults.hasStoredValueForKey("AppLanguage")) return;
    std::string language = "en";
    auto preferred = foundation::Device::current().preferredLanguages;
    // The checks come before front() and the two-letter cut, so an empty list or a one-letter code
    // falls back to "en". "hi-IN" is cut to "hi" and selects it, while "fr-FR" keeps "en".
    if (!preferred.empty() && preferred.front().size() >= 2) {
        auto prefix = preferred.front().substr(0, 2);
        if (prefix == "hi") language = "hi";
    }
    defaults.setString("AppLanguage", language);
    defaults.synchronize();
}

void LaunchSettings::appManagement() {
    auto& defaults = foundation::UserDefaults::standard();

    // Launches of the running version, and every version that has run.
    defaults.setInteger("VersionUsed",
                        defaults.hasStoredValueForKey("VersionUsed") ? defaults.integerForKey("VersionUsed") + 1 : 1);
    auto version = foundation::Bundle::shortVersion();
    auto installed = defaults.arrayForKey("VersionInstalled").value_or(foundation::PropertyList::Array{});
    // An entry that is not a string is passed over, because the pointer is tested before it is
    // read.
    bool known = std::any_of(installed.begin(), installed.end(), [&](const foundation::PropertyList& v) {
        return v.string() && *v.string() == version;
    });
    // Runs only for a version not yet in the list. Returning to a version that ran earlier does
    // not reset the counter, so the count simply goes on.
    if (!known) {
        installed.emplace_back(version);
        defaults.setInteger("VersionUsed", 1);
        // Only a stored count of exactly 9999 goes back to 1, and only on the first start of a new
        // version. Any other count is carried over unchanged.
        if (defaults.hasStoredValueForKey("ShareCount") && defaults.integerForKey("ShareCount") == 9999)
            defaults.setInteger("ShareCount", 1);
    }
    defaults.setObject("VersionInstalled", installed);

    for (const auto& flag : migrationFlags()) registerIfAbsent(flag, false);
    for (const char* key : {"NewBrush", "Beauty", "WatermarkImageEditor", "BackgroundsTracks", "NewTrendingMusic",
                            "nsudNewMemeDouble"})
        registerIfAbsent(key, false);
    // The explicit int64_t makes these two integer values, unlike the booleans registered around
    // them.
    registerIfAbsent("LayoutVideo", int64_t{0});
    registerIfAbsent("VideoTransitionType", int64_t{1});

    // Seeding comes before the extension below, so the extension has a list to add to. A fresh
    // install gets the 8 seeded groups and then the 5 extra ones, 13 in all. An existing list is
    // left as it is here and only gains the extra groups at its end.
    registerIfAbsent("HashTagArray", seededHashTagGroups());
    if (!defaults.hasStoredValueForKey("NewHashTagArray2")) {
        auto groups = foundation::plainListForUpdate("HashTagArray", "The hashtag groups");
        for (auto& extra : extensionHashTagGroups()) groups.push_back(std::move(extra));
        defaults.setObject("HashTagArray", groups);
        // Marks the extension as done, so later starts do not append the groups again. An appended
        // group that has since been removed from the list therefore does not come back.
        defaults.setBool("NewHashTagArray2", true);
    }

    registerIfAbsent("VibrateEffect", true);
    for (const char* key :
         {"NewBackgroundsRemove", "NewArtistic", "NewCustomBrush", "IsSomthingNewInStore", "IsSomthingNewInTemplate"})
        registerIfAbsent(key, false);
    // One synchronize covers all the writes above, including those made through registerIfAbsent.
    defaults.synchronize();
}

// Titles are not unique: "Food" appears four times and "Women's Fashion" twice, each with its own
// tags, so a group cannot be looked up by title alone. A change to these texts reaches only
// installs that have no "HashTagArray" stored yet.
foundation::PropertyList::Array LaunchSettings::seededHashTagGroups() {
    return {
        group("Women's Fashion",
              "#styleinspiration #styles #style #stylegram  #trending #whatiwore #fashionista #todayiwore "
              "#fashionable #ootd #me #inspo #trendy #streetfashion #streetwear #outfits #outfitinspiration "
              "#styleblog #ootdshare #ootdmagazine #instadaily #zeduzovar #swagger"),
        group("Women's Fashion",
              "#fashion #fashionblogger #fashionstyle #fallinginlovewith #love #trendalert #outfitpost #trend "
              "#fashioninspo #look #lookbook #outfitoftheday #likeit #lookoftheday #outfit #styleoftheday "
              "#photooftheday #styleblogger #streetstyle #lovethislook #trends  #clothing #girl"),
        group("Men\u2019s Fashion",
              "#menswear #mensfashion #menstyle #mensstyle #menfashion #ootdmen#fashionshow #lovefashion "
              "#fashionicon #fashionpost #styleinspiration #fashionaddict #blogger #ootd #style "
              "#fashionphotography #fashionblog #instalike #instadaily  #fashionblogger #fashionstyle"),
        group("Beauty",
              "#beautyproducts #beautytips #makeupaddict #makeup #grannyhair #hairdo #hairstyle #pastelhair "
              "#makeupoftheday #beauty #ombrehair #rainbowhair #hairsyles #beautycare #makeupbyme #hair "
              "#beautyguru #haircut #beautyblog #makeuplover #beautyqueen #beautyblogger #beautyaddict"),
        group("Food",
              "#foodlover #eats #lunchbreak #yum #foodblog #yumyumyum #yummi #foodpics #dessert #yums #foodie "
              "#tastespotting #foodart #foodtime #desserts #goodeats #instayum #homecooking #foodblogger "
              "#Chefmode #foodisfuel #foodies #foodforfoodies #yougottaeatthis"),
        group("Food",
              "#dinnerisserved #instaphoto #eatwell #igfood #eattherainbow #dinner #cleaneating #eatinghealthy "
              "#yummy #lunchtime #eatstagram #truecooks #foodography #nomnomnom #eatrealfood #bread #foodgawker "
              "#lunch #foodcoma #breakfast #eatfamous #foodstyling #foodspotting #foodgasm"),
        group("Food",
              "#food #foodphotography #yummyinmytummy #cleandiet #yummie #foodgram #foodaddict #eathealthy "
              "#eating #chocoholic #hungry #food #yummmm #buzzfeedfood #foodstagram #feedfeed #eatright "
              "#instafood #Eatingfortheinsta #yummie #fooddiary #huffposttaste #eatclean #yummm #foodism"),
        group("Food",
              "#foodvsco #eatingclean #foodshare #foodlove #yumm #foodoftheday #foodporn #foodbloggers "
              "#truecooks #foodforthought #dinnertime #yummyfood #yumyum #eatgood #eatclean #yummm #foodism "
              "#foodspotting #foodgasm #foodforfoodies #yougottaeatthis"),
    };
}

// "Photography" is appended once: a second identical group would only show
// the same tags twice in the list.
foundation::PropertyList::Array LaunchSettings::extensionHashTagGroups() {
    // These groups are read only while "NewHashTagArray2" is absent, so a group added here later
    // does not reach an install that already has that key.
    return {
        group("Photography",
              "#photo #photos #pic #pics #exposure #picture #pictures #snapshot #picoftheday #photooftheday "
              "#color #beautiful #all_shots  #composition #art  #instagood  #focus #capture #moment #hdr "
              "#hdrspotters #hdroftheday #hdriphonegraphy #hdr_lovers"),
        group("Instagram",
              "#instagrammers #igers #instalove #instafamous  #shoutout #iphoneography #androidography "
              "#popularpic #contests #photo #picoftheday #bestoftheday  #instadaily #photooftheday #pics #insta  "
              "#popularphoto #instamood #instagood #followme #follow #comment #filter #hipster #instadaily"),
        group("Travel",
              "#travel #instatravel #travelgram  #tourist #tourism #vacation  #traveling  #trip #love #pretty  "
              "#funny #amazing  #awesome  #yum  #cute #luxury #instaplane #planegeek #planes #aviation "
              "#planespotting #planeporn  #instamood  #instadaily #bestoftheday"),
        group("Body Building",
              "#instafit #motivation #fit #fitness #gymlife #instafitness #gym #trainhard #eatclean #grow #focus "
              "#dedication #strength #ripped #swole #fitnessgear #muscle #shredded #squat #cardio #sweat #grind "
              "#lifestyle"),
        group("Shoutout",
              "#shoutout #shoutouts #shoutouter #instagood #s4s #shoutoutforshoutout #shoutout4shoutout #so "
              "#so4so #love #follow #f4f #followforfollow #followback #followhim #followall #followme #shout_out "
              "#20likes #likes4likes #like4like"),
    };
}

void LaunchSettings::manageTabBarItemCount(ui::TabBarItem& item) {
    auto& defaults = foundation::UserDefaults::standard();
    auto installed = defaults.arrayForKey("VersionInstalled").value_or(foundation::PropertyList::Array{});
    // A fresh install has counter 1 but one version in the list, so it gets no badge. The first
    // start after an update has counter 1 and two versions, which sets it. On the second start the
    // counter is 2 and the item is left alone; a badge it already carries is not cleared here.
    if (defaults.integerForKey("VersionUsed") == 1 && installed.size() > 1) item.setBadgeValue("1");
}

}  // namespace velta
