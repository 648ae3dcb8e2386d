/*
 * Supplies the current time from a replaceable clock, or from the system clock when none is set.
 */
#include "platform/foundation/Date.h"

#include <chrono>
#include <mutex>

namespace foundation {
namespace {
std::mutex gClockMutex;
std::function<Date()> gClock;
}  // namespace

Date Date::now() {
    std::function<Date()> clock;
    {
        std::lock_guard lock(gClockMutex);
        clock = gClock;
    }
    // Called outside the lock, so the clock may itself use now() or setClockForTesting() without a
    // deadlock.
    if (clock) return clock();
    using namespace std::chrono;
    double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return fromUnixTime(unix);
}

void Date::setClockForTesting(std::function<Date()> clock) {
    std::lock_guard lock(gClockMutex);
    gClock = std::move(clock);
}

}  // namespace foundation
