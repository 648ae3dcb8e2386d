#pragma once
// Plain-text log to stderr, one line per call, as the app's own messages read.
// Tests can capture the lines to check that something was (or was not) logged.

#include <functional>
#include <string>
#include <string_view>

namespace foundation {

void logLine(std::string_view text);

// printf-style convenience: logf("Failed to load font: %s", name.c_str()).
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink (nullptr restores stderr). Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

}  // namespace foundation
