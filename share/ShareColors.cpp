/*
 * Turns hexadecimal colour texts into colours and picks gradient pairs from a fixed table. The
 * text is cleaned and checked as a whole first, then its length decides where each component lies,
 * and colorComponentFrom reads them one by one. Bad input ends in an exception, so a caller gets a
 * valid colour or none.
 */
#include "share/ShareColors.h"

#include <cctype>

namespace velta {

namespace {

[[noreturn]] void invalid(std::string_view text) {
    throw InvalidColorValue("Color value " + std::string(text) +
                            " is invalid.  It should be a hex value of the form #RBG, #ARGB, #RRGGBB, or #AARRGGBB");
}

// Lower-case letters give -1 too, so callers must upper-case the text first.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

double ShareColors::colorComponentFrom(std::string_view digits, size_t start, size_t length) {
    if (start + length > digits.size() || (length != 1 && length != 2)) invalid(digits);
    int high = digitValue(digits[start]);
    // With length 1 this is the same digit as high, which doubles it: "A" gives 10 * 16 + 10 =
    // 170, and 170 / 255 is about 0.667.
    int low = digitValue(digits[start + length - 1]);
    if (high < 0 || low < 0) invalid(digits);
    return (high * 16 + low) / 255.0;
}

graphics::Color ShareColors::colorWithHexString(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != '#') digits.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    for (char c : digits)
        if (digitValue(c) < 0) invalid(text);
    switch (digits.size()) {
        case 3:
            return graphics::Color::rgba(colorComponentFrom(digits, 0, 1), colorComponentFrom(digits, 1, 1),
                                         colorComponentFrom(digits, 2, 1), 1);
        case 4:
            return graphics::Color::rgba(colorComponentFrom(digits, 1, 1), colorComponentFrom(digits, 2, 1),
                                         colorComponentFrom(digits, 3, 1), colorComponentFrom(digits, 0, 1));
        case 6:
            return graphics::Color::rgba(colorComponentFrom(digits, 0, 2), colorComponentFrom(digits, 2, 2),
                                         colorComponentFrom(digits, 4, 2), 1);
        case 8:
            // Alpha comes first in the text but last in the call: "80FF0000" is full red with
            // alpha 128 / 255.
            return graphics::Color::rgba(colorComponentFrom(digits, 2, 2), colorComponentFrom(digits, 4, 2),
                                         colorComponentFrom(digits, 6, 2), colorComponentFrom(digits, 0, 2));
        default:
            invalid(text);
    }
}

std::pair<graphics::Color, graphics::Color> ShareColors::gradientPair(uint32_t random) {
    // The number 25 leaves 3 modulo 11, which picks "667eea" -> "764ba2".
    const auto& pair = kGradientPairs[random % kGradientPairs.size()];
    return {colorWithHexString(pair.first), colorWithHexString(pair.second)};
}

}  // namespace velta
