/*
 * Formats log text and writes it, one call at a time, to the installed sink or else to stderr.
 */
#include "platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace foundation {
namespace {
std::mutex gLogMutex;
LogSink gSink;
}  // namespace

void logLine(std::string_view text) {
    std::lock_guard lock(gLogMutex);
    if (gSink) {
        // The sink runs while gLogMutex is held, so it must not call back into logLine, logf or
        // setLogSink.
        gSink(text);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void logf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring the text uses up one argument list, so writing it needs a second.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buf(n > 0 ? static_cast<size_t>(n) + 1 : 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    va_end(args);
    logLine(std::string_view(buf.data(), n > 0 ? static_cast<size_t>(n) : 0));
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(gLogMutex);
    LogSink old = std::move(gSink);
    gSink = std::move(sink);
    return old;
}

}  // namespace foundation
