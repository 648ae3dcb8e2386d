#include "platform/system/Analytics.h"

#include "platform/system/EventRecorder.h"

namespace sys {

void Analytics::logEvent(const std::string& name, const foundation::Json& parameters) {
    EventRecorder::shared().record("analytics", {{"name", name}, {"parameters", parameters}});
}

}  // namespace sys
