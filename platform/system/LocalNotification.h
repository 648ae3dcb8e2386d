#pragma once
// A reminder the app schedules for a moment: what it shows and says, and
// the user info it brings back when it is delivered or opened.

#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Json.h"

namespace sys {

struct LocalNotification {
    std::string identifier;        // given by the scheduler when empty
    foundation::Date fireDate;
    std::string timeZone;          // "" for none; kept and reported
    std::string title;
    std::string body;
    std::string sound;             // "" silent, "default" the default sound
    std::optional<int> badge;      // the icon badge it sets when delivered
    foundation::Json userInfo = foundation::Json::object();

    foundation::Json toJson() const;
    // Nothing when `json` is not a stored notification.
    static std::optional<LocalNotification> fromJson(const foundation::Json& json);
    bool operator==(const LocalNotification&) const = default;
};

}  // namespace sys
