/*
 * Converts a notification to JSON and back for storage. Reading is strict about the identifier,
 * the date and the texts, where a wrong type rejects the whole entry, and lenient about the badge
 * and user info, which are then left at their defaults.
 */
#include "platform/system/LocalNotification.h"

namespace sys {

foundation::Json LocalNotification::toJson() const {
    foundation::Json json = {
        {"identifier", identifier}, {"fireDate", fireDate.timeIntervalSinceReferenceDate},
        {"timeZone", timeZone},     {"title", title},
        {"body", body},             {"sound", sound},
        {"userInfo", userInfo},
    };
    // The key is left out when no badge is set, so reading back gives none rather than 0.
    if (badge) json["badge"] = *badge;
    return json;
}

std::optional<LocalNotification> LocalNotification::fromJson(const foundation::Json& json) {
    if (!json.is_object()) return std::nullopt;
    // Tells a missing key from a wrong one: without "sound" the text is "", while "sound": 5 gives
    // nullopt and fails the check below.
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = json.find(key);
        if (it == json.end()) return std::string();
        if (!it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto id = text("identifier"), zone = text("timeZone"), title = text("title"), body = text("body"),
         sound = text("sound");
    auto date = json.find("fireDate");
    // The identifier must also be non-empty, and the date must be present as a number, in seconds
    // since the reference date.
    if (!id || id->empty() || !zone || !title || !body || !sound || date == json.end() || !date->is_number())
        return std::nullopt;
    LocalNotification n;
    n.identifier = *id;
    n.fireDate = {date->get<double>()};
    n.timeZone = *zone;
    n.title = *title;
    n.body = *body;
    n.sound = *sound;
    // A badge that is not a whole number, such as 2.5, is ignored.
    if (auto b = json.find("badge"); b != json.end() && b->is_number_integer()) n.badge = b->get<int>();
    if (auto info = json.find("userInfo"); info != json.end() && info->is_object()) n.userInfo = *info;
    return n;
}

}  // namespace sys
