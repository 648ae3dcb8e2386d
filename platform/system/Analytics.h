#pragma once
// Analytics events: kept in memory and in the log (kind "analytics"); no
// event leaves the machine.

#include <string>

#include "platform/foundation/Json.h"

namespace sys {

class Analytics {
public:
    static void logEvent(const std::string& name, const foundation::Json& parameters = foundation::Json::object());
};

}  // namespace sys
