#pragma once
// The share screen's colour utilities.
//
// colorWithHexString: every "#" is removed and the text upper-cased, then
// read by its length:
//
//   3 digits  RGB       one digit each, alpha 1
//   4 digits  ARGB      one digit each
//   6 digits  RRGGBB    two digits each, alpha 1
//   8 digits  AARRGGBB  two digits each, alpha first
//
// A one-digit component counts doubled ("A" reads "AA"); each is divided by
// 255. Any other length, or a character that is not a hexadecimal digit, is
// a programming error: InvalidColorValue (name "Invalid color value") is
// thrown with the reason "Color value <text> is invalid.  It should be a hex
// value of the form #RBG, #ARGB, #RRGGBB, or #AARRGGBB".
//
// The animated gradient of the "Copy" and "# Manager" buttons starts at
// "48c6ef" -> "6f86d6" and moves every 5 s to one of eleven pairs, picked
// by a random 32-bit number modulo 11.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/graphics/Color.h"

namespace velta {

class InvalidColorValue : public std::invalid_argument {
public:
    static constexpr const char* kName = "Invalid color value";
    explicit InvalidColorValue(const std::string& reason) : std::invalid_argument(reason) {}
    const char* name() const { return kName; }
};

class ShareColors {
public:
    static constexpr double kGradientStepSeconds = 5.0;
    static constexpr std::pair<const char*, const char*> kGradientStart{"48c6ef", "6f86d6"};
    static constexpr std::array<std::pair<const char*, const char*>, 11> kGradientPairs{{
        {"ff9a9e", "fad0c4"}, {"ff9a9e", "fecfef"}, {"a1c4fd", "c2e9fb"}, {"667eea", "764ba2"},
        {"89f7fe", "66a6ff"}, {"48c6ef", "6f86d6"}, {"ff758c", "ff7eb3"}, {"96deda", "50c9c3"},
        {"cc2b5e", "753a88"}, {"56ab2f", "a8e063"}, {"7b4397", "dc2430"},
    }};

    static graphics::Color colorWithHexString(std::string_view text);
    // The component of `digits` (upper-case, no "#") at `start`, `length` 1 or 2 digits, in 0...1.
    static double colorComponentFrom(std::string_view digits, size_t start, size_t length);
    // The pair a random number picks.
    static std::pair<graphics::Color, graphics::Color> gradientPair(uint32_t random);
};

}  // namespace velta
