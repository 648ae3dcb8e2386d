#include "platform/foundation/Format.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/foundation/PosixLocale.h"

namespace foundation {

std::string stringWithFormat(const char* format, ...) {
    ScopedPosixLocale posix;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

std::string minutesSeconds(double seconds) {
    // Casting NaN, infinity or a huge value to an integer is undefined; such
    // durations come from unreadable media and show as zero.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e15) seconds = 0;
    long long whole = static_cast<long long>(seconds);
    return stringWithFormat("%02lld:%02lld", whole / 60, whole % 60);
}

std::string minutesSecondsTenths(double seconds) {
    // Tenths this close below a whole tenth are binary rounding, not time.
    constexpr double kTenthsTolerance = 1e-6;
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e15) seconds = 0;
    auto tenths = static_cast<long long>(std::floor(seconds * 10 + kTenthsTolerance));
    return minutesSeconds(static_cast<double>(tenths / 10)) + stringWithFormat(".%lld", tenths % 10);
}

std::string minutesSecondsNearestTenth(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e15) seconds = 0;
    auto tenths = static_cast<long long>(std::llround(seconds * 10));
    return minutesSeconds(static_cast<double>(tenths / 10)) + stringWithFormat(".%lld", tenths % 10);
}

}  // namespace foundation
