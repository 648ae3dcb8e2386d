/*
 * Supplies the addresses behind the social links and opens them. Web addresses come from the
 * settings with a built-in fallback, while addresses into other apps are put together with the
 * help of ShareLinks. The results go to openOrTell, or straight to the system where the caller
 * wants no check.
 */
#include "account/SocialLinks.h"

#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Settings.h"
#include "platform/system/Application.h"
#include "platform/ui/Toast.h"
#include "share/ShareCaption.h"
#include "share/ShareLinks.h"

namespace velta {

std::string SocialLinks::setting(const char* key, const char* fallback) {
    // A key that is missing and one set to an empty text both give the fallback, so clearing a
    // setting does not produce an empty address.
    auto value = foundation::Settings::text(key);
    return value && !value->empty() ? *value : std::string(fallback);
}

std::string SocialLinks::instagramAccount() { return ShareLinks::instagramAccount(); }
std::string SocialLinks::instagramHashTag() { return ShareLinks::instagramHashTag(); }
std::string SocialLinks::accountMention() { return "@" + ShareCaption::accountName(); }

std::string SocialLinks::videoChannelPage() {
    return setting("youTubeChannelURL", "https://www.youtube.com/@velta.app");
}

// The page identifier is one path component: a "/", "?" or "#" in it would
// point the address somewhere else.
std::string SocialLinks::facebookPage() {
    return ShareLinks::facebookApp() + "profile/" +
           foundation::percentEncodeQueryValue(setting("facebookPageID", "velta.app"));
}

std::string SocialLinks::twitterFollowPage() {
    return setting("twitterFollowURL", "https://twitter.com/intent/follow?screen_name=velta_app");
}

std::string SocialLinks::invitationLink() { return setting("invitationLink", "https://velta.invalid/velta"); }
std::string SocialLinks::storePage() { return setting("appStorePageURL", "https://velta.invalid/download"); }
std::string SocialLinks::whatsNewPage() { return setting("whatsNewPageURL", "https://velta.invalid/whatsnew"); }

bool SocialLinks::openOrTell(const std::string& address, const std::string& missingText) {
    auto& application = sys::Application::shared();
    if (application.canOpenURL(address)) {
        application.openURL(address);
        return true;
    }
    // The answer is false with or without a toast, so a caller passing an empty text can still
    // learn that nothing was opened.
    if (!missingText.empty()) ui::Toast::show(missingText);
    return false;
}

}  // namespace velta
