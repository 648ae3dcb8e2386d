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

// A media time for the video screens' time labels: minutesSeconds of the
// whole seconds, then "." and the tenths digit, truncated, never rounded
// up into the next second (65.37 -> "01:05.3", 0.95 -> "00:00.9",
// 59.99 -> "00:59.9", 3600 -> "60:00.0"). A time a hair below a tenth
// through binary rounding counts as that tenth (0.7 - 0.4 -> "00:00.3").
// Negative, infinite and NaN times read "00:00.0".
std::string minutesSecondsTenths(double seconds);

// The same form with the time taken to the nearest tenth: a fraction that
// rounds up to a whole second carries into the seconds (65.37 ->
// "01:05.4", 59.96 -> "01:00.0", 0.04 -> "00:00.0"). Negative, infinite
// and NaN times read "00:00.0".
std::string minutesSecondsNearestTenth(double seconds);

}  // namespace foundation
