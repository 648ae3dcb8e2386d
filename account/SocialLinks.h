#pragma once
// The product's outside addresses used by the social, contest, invitation,
// leaderboard and marketplace screens. Each is a setting
// (resources/Settings.json; defaults in brackets):
//
//   "instagramAccountName"  the Instagram account ("velta.app")
//   "youTubeChannelURL"     the video channel's web page
//   "facebookPageID"        the Facebook page's identifier
//   "twitterFollowURL"      the Twitter profile's follow page
//   "invitationLink"        the invitation link (a dynamic link, path "/velta")
//   "appStorePageURL"       the app's store page
//   "whatsNewPageURL"       the what's-new page
//
// Addresses into other apps are built by ShareLinks, so names from the
// settings are percent-encoded where they stand in an address:
//
//   instagram://user?username=<account>   fb://profile/<page>
//   instagram://tag?name=velta            whatsapp://send?text=<text>

#include <string>
#include <string_view>

namespace velta {

class SocialLinks {
public:
    static constexpr const char* kInstagramMissing = "Instagram not installed.";
    static constexpr const char* kFacebookMissing = "Facebook not installed.";
    static constexpr const char* kWhatsAppMissing = "WhatsApp not installed.";

    static std::string instagramAccount();
    static std::string instagramHashTag();
    // "@" and the account name, as shown in texts.
    static std::string accountMention();
    static std::string videoChannelPage();
    static std::string facebookPage();
    static std::string twitterFollowPage();
    static std::string invitationLink();
    static std::string storePage();
    static std::string whatsNewPage();

    // Opens `address` when the system can open it and answers true; else
    // shows `missingText` as a toast (nothing when it is empty).
    static bool openOrTell(const std::string& address, const std::string& missingText);

private:
    static std::string setting(const char* key, const char* fallback);
};

}  // namespace velta
