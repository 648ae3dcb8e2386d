/*
 * Drives the analytics client from two process-wide atomics, the log level and the configured
 * flag. Every event goes to the shared EventRecorder, and the level decides only whether it is
 * echoed to the log.
 */
#include "platform/system/Analytics.h"

#include <atomic>

#include "platform/foundation/Log.h"
#include "platform/system/EventRecorder.h"

namespace sys {

namespace {

std::atomic<AnalyticsLogLevel> gLevel{AnalyticsLogLevel::Info};
std::atomic<bool> gConfigured{false};

// A message shows at or above the current level: with the level at Warning (2), Info (1) is hidden
// and Error (3) shows.
bool shows(AnalyticsLogLevel level) { return level >= gLevel.load(); }

}  // namespace

void Analytics::logEvent(const std::string& name, const foundation::Json& parameters) {
    if (!gConfigured && shows(AnalyticsLogLevel::Warning))
        foundation::logf("Analytics: event \"%s\" sent before the client was configured", name.c_str());
    EventRecorder::shared().record("analytics", {{"name", name}, {"parameters", parameters}},
                                   shows(AnalyticsLogLevel::Info));
}

void Analytics::setLogLevel(AnalyticsLogLevel level) { gLevel = level; }

AnalyticsLogLevel Analytics::logLevel() { return gLevel; }

void Analytics::configure() {
    // exchange returns the previous flag, so of several concurrent calls just one records the
    // event.
    if (gConfigured.exchange(true)) return;
    EventRecorder::shared().record("analyticsConfigured", {{"logLevel", static_cast<int>(gLevel.load())}},
                                   shows(AnalyticsLogLevel::Info));
}

bool Analytics::isConfigured() { return gConfigured; }

void Analytics::reset() {
    gLevel = AnalyticsLogLevel::Info;
    gConfigured = false;
}

}  // namespace sys
