#pragma once
// Analytics events: kept in memory (kind "analytics") and never sent off
// the machine. The client is configured once at start-up; its own console
// output is limited by a log level: events are echoed to the log only at
// Info or below, while warnings (such as events sent before the client was
// configured) show at Warning or below. What is kept does not depend on
// the level.

#include <string>

#include "platform/foundation/Json.h"

namespace sys {

enum class AnalyticsLogLevel { Debug, Info, Warning, Error };

class Analytics {
public:
    static void logEvent(const std::string& name, const foundation::Json& parameters = foundation::Json::object());

    static void setLogLevel(AnalyticsLogLevel level);
    static AnalyticsLogLevel logLevel();
    // Starts the client; a second call changes nothing.
    static void configure();
    static bool isConfigured();

    // Tests: back to an unconfigured client at the Info level.
    static void reset();
};

}  // namespace sys
