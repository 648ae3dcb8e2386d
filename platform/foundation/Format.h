#pragma once
// printf-style text ("%f", "%.1f", "%.0f", "%02d:%02d", "%lu" ...) and the
// app's fixed number forms.

#include <string>

namespace foundation {

// The printf form of the arguments as a std::string, in the POSIX locale
// (always "." as the decimal point).
std::string stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A duration as "mm:ss": whole minutes and the seconds left over, each at
// least two digits, fractions dropped (75.4 -> "01:15", 3600 -> "60:00").
// Negative, infinite and NaN durations read "00:00".
std::string minutesSeconds(double seconds);

}  // namespace foundation
