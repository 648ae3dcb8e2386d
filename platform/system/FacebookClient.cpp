/*
 * Notes that the app has launched and decides whether an opened address is the client's own
 * callback. The callback scheme is built from the settings on each call, so a changed id takes
 * effect at once. applicationDidFinishLaunching() has to run first: until then every address is
 * declined, though still recorded.
 */
#include "platform/system/FacebookClient.h"

#include "platform/foundation/Settings.h"
#include "platform/system/Application.h"
#include "platform/system/EventRecorder.h"

namespace sys {

namespace {

// The address up to its query or fragment.
std::string withoutQuery(std::string_view url) { return std::string(url.substr(0, url.find_first_of("?#"))); }

}  // namespace

FacebookClient& FacebookClient::shared() {
    static FacebookClient client;
    return client;
}

void FacebookClient::applicationDidFinishLaunching(const foundation::Json& launchOptions) {
    {
        std::lock_guard lock(mutex_);
        launched_ = true;
    }
    // Only the names of the launch options are recorded, not their values. Options that are no
    // object give an empty list.
    foundation::Json keys = foundation::Json::array();
    if (launchOptions.is_object())
        for (const auto& item : launchOptions.items()) keys.push_back(item.key());
    EventRecorder::shared().record("facebookLaunch", {{"options", keys}});
}

bool FacebookClient::hasLaunched() const {
    std::lock_guard lock(mutex_);
    return launched_;
}

std::string FacebookClient::callbackScheme() {
    std::string digits = foundation::Settings::text("facebookAppID").value_or("");
    if (digits.empty()) return "";
    // One character other than a digit makes the whole id count as unset: "123" gives "fb123",
    // "12a" gives "".
    for (char c : digits)
        if (c < '0' || c > '9') return "";
    return "fb" + digits;
}

bool FacebookClient::applicationOpenURL(std::string_view url, const std::string& sourceApplication,
                                        const foundation::Json&) {
    std::string scheme = callbackScheme();
    bool handled = hasLaunched() && !scheme.empty() && Application::schemeOf(url) == scheme;
    EventRecorder::shared().record("facebookOpenURL", {{"url", withoutQuery(url)},
                                                       {"sourceApplication", sourceApplication},
                                                       {"handled", handled}});
    return handled;
}

void FacebookClient::reset() {
    std::lock_guard lock(mutex_);
    launched_ = false;
}

}  // namespace sys
