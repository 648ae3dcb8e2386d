#pragma once
// A point in time as the platform counts it: seconds (with fractions) since
// the reference date 2001-01-01 00:00:00 UTC. Stored values keep the full
// double so that a date written and read back is the same date.

#include <compare>
#include <functional>

namespace foundation {

struct Date {
    // Seconds from 1970-01-01 UTC to the reference date.
    static constexpr double kReferenceToUnix = 978307200.0;

    double timeIntervalSinceReferenceDate = 0;

    auto operator<=>(const Date&) const = default;

    // The current time (the test clock when one is set).
    static Date now();
    static Date fromUnixTime(double seconds) { return {seconds - kReferenceToUnix}; }
    double unixTime() const { return timeIntervalSinceReferenceDate + kReferenceToUnix; }

    Date addingTimeInterval(double seconds) const { return {timeIntervalSinceReferenceDate + seconds}; }
    double timeIntervalSince(const Date& other) const {
        return timeIntervalSinceReferenceDate - other.timeIntervalSinceReferenceDate;
    }

    // Tests: makes now() answer from `clock` (nullptr restores the system clock).
    static void setClockForTesting(std::function<Date()> clock);
};

}  // namespace foundation
