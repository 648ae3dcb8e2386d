#pragma once
// Dates as text with fixed patterns in the POSIX locale (English month and
// day names, "AM"/"PM"), e.g. "MMM dd, yyyy", "MMM dd, yyyy hh:mm a",
// "dd-MM-yyyy", "yyyy-MM-dd HH:mm:ss".
//
// Pattern letters (runs of one letter form a field):
//   yyyy year (4 digits), yy two-digit year, y year
//   MMMM month name, MMM short month name, MM month 01-12, M month 1-12
//   dd / d day of month, EEEE / EEE day name (written only)
//   HH / H hour 0-23, hh / h hour 1-12, a "AM" or "PM"
//   mm / m minute, ss / s second, S... fraction of a second
//   Z time-zone offset "+hhmm" (written only)
// Other letters are not fields; any non-letter stands for itself, and text
// in single quotes is literal ('' is a quote).
//
// Reading is strict: the whole text must match the pattern, numbers must be
// in range and the day must exist in its month. Fields the pattern lacks
// take their value from 1970-01-01 00:00:00. Month and day names and AM/PM
// are read in any letter case.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

namespace foundation {

enum class TimeZoneKind { Local, Utc };

std::string formatDate(const Date& date, std::string_view pattern, TimeZoneKind zone = TimeZoneKind::Local);

// Nothing when the text does not match the pattern.
std::optional<Date> parseDate(std::string_view text, std::string_view pattern,
                              TimeZoneKind zone = TimeZoneKind::Local);

}  // namespace foundation
