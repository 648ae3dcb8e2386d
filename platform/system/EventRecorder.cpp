/*
 * Keeps the events of all system services in one list, in the order they were added, with a mutex
 * around each access. Readers get copies, so a later record() or clear() does not disturb them.
 */
#include "platform/system/EventRecorder.h"

#include "platform/foundation/Log.h"

namespace sys {

EventRecorder& EventRecorder::shared() {
    static EventRecorder recorder;
    return recorder;
}

void EventRecorder::record(std::string kind, foundation::Json detail, bool log) {
    // Logging comes first, because kind and detail are moved into the list below, and it runs
    // outside the lock.
    if (log) foundation::logLine("System " + kind + ": " + foundation::compactJson(detail));
    std::lock_guard lock(mutex_);
    events_.push_back({std::move(kind), std::move(detail)});
}

std::vector<SystemEvent> EventRecorder::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<SystemEvent> EventRecorder::eventsOfKind(std::string_view kind) const {
    std::lock_guard lock(mutex_);
    std::vector<SystemEvent> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

void EventRecorder::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

}  // namespace sys
