/*
 * Builds the addresses that open other apps, from a configurable app address plus a fixed path and
 * query. The app getters read their setting on each call through one helper, and the Instagram
 * addresses all pass through appAddress, so the encoding of query values happens in one place.
 */
#include "share/ShareLinks.h"

#include <optional>

#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Settings.h"
#include "share/ShareCaption.h"

namespace velta {

namespace {

std::string setting(const char* key, const char* fallback) {
    auto value = foundation::Settings::text(key);
    // A setting that is present but empty counts as missing, so an app address is not left blank.
    return value && !value->empty() ? *value : std::string(fallback);
}

}  // namespace

std::string ShareLinks::instagramApp() { return setting("instagramAppURL", "instagram://"); }
std::string ShareLinks::facebookApp() { return setting("facebookAppURL", "fb://"); }
std::string ShareLinks::whatsAppApp() { return setting("whatsAppAppURL", "whatsapp://"); }
std::string ShareLinks::reviewPage() {
    return setting("appStoreReviewURL", "https://velta.invalid/review?action=write-review");
}

std::string ShareLinks::appAddress(std::string_view app, std::string_view path, std::string_view key,
                                   std::string_view value) {
    // No separator is put between app and path, so the app's address must bring its own "//".
    std::string address(app);
    address.append(path);
    if (!key.empty()) address.append("?").append(key).append("=").append(foundation::percentEncodeQueryValue(value));
    return address;
}

std::string ShareLinks::instagramLibrary(std::string_view localIdentifier) {
    return appAddress(instagramApp(), "library", "LocalIdentifier", localIdentifier);
}

std::string ShareLinks::instagramHashTag() { return appAddress(instagramApp(), "tag", "name", "velta"); }

std::string ShareLinks::instagramAccount() {
    return appAddress(instagramApp(), "user", "username", ShareCaption::accountName());
}

}  // namespace velta
