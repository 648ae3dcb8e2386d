#pragma once
// What a notification shows: title, body, the payload's user info and the
// media attached to it. Contents are values: copies are independent.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/notifications/NotificationAttachment.h"

namespace notifications {

struct NotificationContent {
    std::string title;
    std::string subtitle;
    std::string body;
    std::string sound;
    int badge = 0;
    nlohmann::json userInfo = nlohmann::json::object();
    std::vector<NotificationAttachment> attachments;

    // The content of a remote payload: "aps" -> "alert" gives title, subtitle
    // and body (or the body alone when "alert" is a string); the whole
    // payload is the user info.
    static NotificationContent fromRemotePayload(const nlohmann::json& payload);
    // The content as the system shows and logs it.
    nlohmann::json toJson() const;
};

struct NotificationRequest {
    std::string identifier;
    NotificationContent content;
};

}  // namespace notifications
