#pragma once
// Reading numbers out of text the way the app's string class does: leading
// white space is skipped, an optional sign and the digits that follow are
// read, and reading stops at the first character that does not fit. Text
// that does not start with a number reads as 0 (NO for boolValue).

#include <cstdint>
#include <optional>
#include <string_view>

namespace foundation {

// 32-bit; clamps to INT32_MIN / INT32_MAX when the digits overflow.
int32_t intValue(std::string_view text);
// 64-bit; clamps to INT64_MIN / INT64_MAX when the digits overflow.
int64_t integerValue(std::string_view text);
// Decimal only: [sign] digits [. digits] [e [sign] digits], always with "."
// as the decimal point whatever the locale. Overflow gives +/-infinity,
// underflow 0.
double doubleValue(std::string_view text);
// doubleValue narrowed to float (+/-infinity beyond the float range).
float floatValue(std::string_view text);
// YES when, after white space, an optional sign and any zeros, the text
// starts with "Y", "y", "T", "t" or a digit 1 to 9.
bool boolValue(std::string_view text);

// The whole text as one decimal number in the doubleValue form (no white
// space around it); nothing when anything else is there.
std::optional<double> parseDecimal(std::string_view text);

}  // namespace foundation
