#pragma once
// The update check: asks the store's public lookup (the setting
// "appUpdateLookupURL") about the app's bundle identifier and, when the
// store has another version than the running one, offers it in an alert
// over the window's root screen: "Later" does nothing, "Update" opens the
// app's store page (the setting "appStorePageURL"). No answer, a failed or
// malformed one, or the running version shows nothing.
//
// The lookup runs in the background and its answer is handled on the main
// queue, so the window keeps drawing while the store answers.

#include <optional>
#include <string>

namespace velta {

class AppUpdateCheck {
public:
    static constexpr const char* kAlertTitle = "Update availble !!\nWhat's new?";

    struct Offer {
        std::string version;
        std::string releaseNotes;
    };

    static void checkForAppUpdate();
    // The store's offer in a lookup answer: exactly one result whose
    // "version" differs from `runningVersion`.
    static std::optional<Offer> offerFromAnswer(const std::string& body, const std::string& runningVersion);
    static void presentOffer(const Offer& offer);
    // The lookup address for the app's bundle identifier ("" when the
    // setting is missing).
    static std::string lookupURL();
};

}  // namespace velta
