#pragma once
// A date broken into proleptic Gregorian calendar fields at a fixed offset
// from UTC, and back. Plain arithmetic (no locale, no time-zone database).

#include "platform/foundation/Date.h"

namespace ui {

struct CalendarDate {
    int year = 2001, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0;
    double second = 0;
    bool operator==(const CalendarDate&) const = default;

    // `offsetSeconds` east of UTC (e.g. 3600 for UTC+1).
    static CalendarDate from(foundation::Date date, int offsetSeconds);
    foundation::Date toDate(int offsetSeconds) const;

    static int daysInMonth(int year, int month);
    // 0 = Sunday .. 6 = Saturday.
    int weekday() const;
    // The offset of the machine's local time now, in seconds east of UTC.
    static int localOffsetSeconds();
};

}  // namespace ui
