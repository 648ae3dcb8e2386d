/*
 * Reads numbers and yes/no values from the start of a text. Integers are built digit by digit and
 * clamp at the bounds of their type. For decimals, decimalLength first measures the part that fits
 * the grammar, and only that part goes to the C library; floatValue and parseDecimal both build on
 * this.
 */
#include "platform/foundation/NumberParsing.h"

#include "platform/foundation/PosixLocale.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace foundation {
namespace {

bool isNumberSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipSpace(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isNumberSpace(text[i])) ++i;
    return i;
}

// Reads [sign] digits, saturating at the bounds of T.
template <typename T>
T readInteger(std::string_view text) {
    size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate towards the sign so that the minimum is reachable.
    T value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        T digit = text[i] - '0';
        if (negative) {
            // Tests before multiplying, since signed overflow is undefined. For 32 bits with value
            // -214748364, a digit 8 gives a limit of -214748364 and reaches the minimum exactly; a
            // digit 9 gives -214748363, so the result clamps.
            if (value < (std::numeric_limits<T>::min() + digit) / 10) return std::numeric_limits<T>::min();
            value = value * 10 - digit;
        } else {
            if (value > (std::numeric_limits<T>::max() - digit) / 10) return std::numeric_limits<T>::max();
            value = value * 10 + digit;
        }
    }
    return value;
}

// The length of the decimal number at the start of `s` (0 when none).
size_t decimalLength(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // One digit on either side of the point is enough: "5." and ".5" count, "-." does not.
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is taken only if it has a digit, so "2e+" has length 1 and reads as 2,
        // while "2e+5" has length 4.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    return i;
}

}  // namespace

int32_t intValue(std::string_view text) { return readInteger<int32_t>(text); }
int64_t integerValue(std::string_view text) { return readInteger<int64_t>(text); }

double doubleValue(std::string_view text) {
    std::string_view rest = text.substr(skipSpace(text));
    size_t n = decimalLength(rest);
    if (n == 0) return 0;
    // The copy supplies the terminating null and hides what follows: for "0x10" only "0" is passed
    // on, so strtod_l cannot read it as hexadecimal.
    std::string number(rest.substr(0, n));
    return strtod_l(number.c_str(), nullptr, posixLocale());
}

std::optional<double> parseDecimal(std::string_view text) {
    // decimalLength skips no white space, so " 5" is refused. Empty text needs its own test, as
    // its length 0 would equal its size.
    if (text.empty() || decimalLength(text) != text.size()) return std::nullopt;
    return doubleValue(text);
}

float floatValue(std::string_view text) {
    double d = doubleValue(text);
    // Converting a double beyond the float range is undefined, so those values are replaced before
    // the cast.
    if (d > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (d < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

bool boolValue(std::string_view text) {
    size_t i = skipSpace(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    // "007" stops at 7 and is true; "0.5" stops at the point and is false.
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace foundation
