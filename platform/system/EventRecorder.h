#pragma once
// What the system services were asked to do (addresses opened, hand-offs,
// share sheets, haptics, analytics events, icon and status-bar changes),
// kept in memory and written to the log, so that tests and support can see
// it. Safe from any thread.
//
// The layer's namespace is sys: a namespace named system would clash with
// the C library's system() wherever <cstdlib> is included.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"

namespace sys {

struct SystemEvent {
    std::string kind;        // "openURL", "haptic", "analytics", ...
    foundation::Json detail;  // what was asked
};

class EventRecorder {
public:
    static EventRecorder& shared();

    // Keeps the event and, unless told not to, logs "System <kind>: <detail>".
    void record(std::string kind, foundation::Json detail = foundation::Json::object(), bool log = true);
    std::vector<SystemEvent> events() const;
    std::vector<SystemEvent> eventsOfKind(std::string_view kind) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<SystemEvent> events_;
};

}  // namespace sys
