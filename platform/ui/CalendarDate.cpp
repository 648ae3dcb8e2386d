/*
 * Converts between a point in time and calendar fields by way of whole day counts: from() shifts
 * the instant by the offset and splits it into days and the rest of a day, and toDate() goes the
 * other way.
 */
#include "platform/ui/CalendarDate.h"

#include <cmath>
#include <ctime>

namespace ui {

namespace {

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March so that the leap day falls at the end: January 2001 counts to
    // year 2000.
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

}  // namespace

CalendarDate CalendarDate::from(foundation::Date date, int offsetSeconds) {
    double local = date.unixTime() + offsetSeconds;
    // Rounding down keeps the rest from going negative before 1970: -1 second gives day -1 and
    // rest 86399, which is 23:59:59.
    double days = std::floor(local / 86400);
    double rest = local - days * 86400;
    CalendarDate c;
    civilFromDays(static_cast<long long>(days), c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>((rest - c.hour * 3600) / 60);
    c.second = rest - c.hour * 3600 - c.minute * 60;
    return c;
}

foundation::Date CalendarDate::toDate(int offsetSeconds) const {
    double days = static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
    // Hours, minutes and seconds are just summed, so minute 90 carries over into the next hour.
    return foundation::Date::fromUnixTime(days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds);
}

int CalendarDate::daysInMonth(int year, int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[month - 1];
}

int CalendarDate::weekday() const {
    long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // days % 7 runs from -6 to 6, and adding 11 (Thursday's 4 plus 7) keeps it positive. Day 0
    // gives 4, day -1 gives 10 % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

int CalendarDate::localOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace ui
