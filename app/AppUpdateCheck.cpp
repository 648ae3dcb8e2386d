/*
 * Runs the store lookup from request to alert. checkForAppUpdate drives the chain: lookupURL
 * builds the address, the HTTP callback hands a successful body to offerFromAnswer, and an offer
 * found there goes straight to presentOffer. The steps keep no state between them, so a check that
 * ends early leaves nothing to undo.
 */
#include "app/AppUpdateCheck.h"

#include "platform/foundation/Container.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Application.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"

namespace velta {

namespace {

constexpr double kLookupTimeout = 30;

std::string settingText(const char* key) { return foundation::Settings::text(key).value_or(""); }

}  // namespace

std::string AppUpdateCheck::lookupURL() {
    std::string base = settingText("appUpdateLookupURL");
    if (base.empty()) return "";
    // The setting may already hold a query: a base ending in "lookup?country=us" continues with
    // "&bundleId=", a plain "lookup" with "?bundleId=".
    char separator = base.find('?') == std::string::npos ? '?' : '&';
    return base + separator + "bundleId=" + foundation::percentEncodeQueryValue(foundation::Bundle::identifier());
}

void AppUpdateCheck::checkForAppUpdate() {
    std::string url = lookupURL();
    if (url.empty()) return;
    net::HttpClient::shared().get(url, kLookupTimeout, "appUpdateLookup", [](const net::HttpResponse& response) {
        if (!response.ok() || !response.hasSuccessStatus()) {
            foundation::logf("Update check: no answer (%s)", response.errorText.c_str());
            return;
        }
        if (auto offer = offerFromAnswer(response.body, foundation::Bundle::shortVersion())) presentOffer(*offer);
    });
}

std::optional<AppUpdateCheck::Offer> AppUpdateCheck::offerFromAnswer(const std::string& body,
                                                                     const std::string& runningVersion) {
    auto answer = foundation::parseJson(body);
    if (!answer || !answer->is_object()) return std::nullopt;
    auto count = answer->find("resultCount");
    // The type test must precede get. A count of 0 or 2, or "1" sent as text, gives no offer.
    if (count == answer->end() || !count->is_number_integer() || count->get<int64_t>() != 1) return std::nullopt;
    auto results = answer->find("results");
    // Checked apart from the count, because a "resultCount" of 1 does not prove that the array
    // holds an element to index.
    if (results == answer->end() || !results->is_array() || results->empty() || !(*results)[0].is_object())
        return std::nullopt;
    const auto& result = (*results)[0];
    auto version = result.find("version");
    // Versions are compared as text, not ranked, so "2.0" and "2.0.0" count as different.
    if (version == result.end() || !version->is_string() || version->get<std::string>() == runningVersion)
        return std::nullopt;
    Offer offer{version->get<std::string>(), ""};
    // Notes are optional: without them the offer stands and the alert's message is empty.
    if (auto notes = result.find("releaseNotes"); notes != result.end() && notes->is_string())
        offer.releaseNotes = notes->get<std::string>();
    return offer;
}

void AppUpdateCheck::presentOffer(const Offer& offer) {
    ui::Window* window = ui::Window::keyWindow();
    // With no screen to present on, the offer is dropped.
    if (!window || !window->rootViewController()) return;
    auto alert = ui::AlertController::make(kAlertTitle, offer.releaseNotes);
    alert->addAction(ui::AlertAction::make("Later", ui::AlertActionStyle::Destructive));
    alert->addAction(ui::AlertAction::make("Update", ui::AlertActionStyle::Default, [](ui::AlertAction&) {
        // Read at the tap, so the block captures nothing from the offer.
        std::string page = settingText("appStorePageURL");
        if (!page.empty()) sys::Application::shared().openURL(page);
    }));
    window->rootViewController()->present(alert, true);
}

}  // namespace velta
