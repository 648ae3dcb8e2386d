/*
 * Maps a remote payload's JSON to a NotificationContent and a content back to JSON. Reading is
 * lenient: a missing or wrongly typed field keeps its empty or zero default, and no error is
 * reported. Writing puts out every field, so a content without attachments still has an empty
 * array there.
 */
#include "platform/notifications/NotificationContent.h"

namespace notifications {

namespace {
std::string stringAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

NotificationContent NotificationContent::fromRemotePayload(const nlohmann::json& payload) {
    NotificationContent content;
    if (!payload.is_object()) return content;
    // Set before "aps" is looked at, so a payload without a usable "aps" still hands its custom
    // keys to the extension.
    content.userInfo = payload;
    auto aps = payload.find("aps");
    if (aps == payload.end() || !aps->is_object()) return content;
    auto alert = aps->find("alert");
    if (alert != aps->end()) {
        if (alert->is_string()) {
            content.body = alert->get<std::string>();
        } else {
            // An alert that is neither a string nor an object also comes here; stringAt then gives
            // three empty strings.
            content.title = stringAt(*alert, "title");
            content.subtitle = stringAt(*alert, "subtitle");
            content.body = stringAt(*alert, "body");
        }
    }
    content.sound = stringAt(*aps, "sound");
    // Only a JSON integer counts: 3 is taken, while "3" or 3.0 leaves the badge at 0.
    if (auto badge = aps->find("badge"); badge != aps->end() && badge->is_number_integer())
        content.badge = badge->get<int>();
    return content;
}

nlohmann::json NotificationContent::toJson() const {
    nlohmann::json out = {{"title", title}, {"subtitle", subtitle}, {"body", body},
                          {"sound", sound}, {"badge", badge}, {"userInfo", userInfo},
                          {"attachments", nlohmann::json::array()}};
    for (const auto& a : attachments)
        out["attachments"].push_back({{"identifier", a.identifier()}, {"url", a.url().string()}, {"type", a.type()}});
    return out;
}

}  // namespace notifications
