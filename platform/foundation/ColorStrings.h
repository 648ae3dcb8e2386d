#pragma once
// Colours written as text: the "r g b a" form of filter colours and the
// app's hex colour codes. Components are plain doubles in 0...1 so that this
// layer stays free of the graphics types.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/HexDigit.h"  // hexDigitValue, for readers of hex colours

namespace foundation {

struct ColorComponents {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const ColorComponents&) const = default;
};

// "r g b a", each number in its shortest exact form: {1, 0.5, 0, 1} ->
// "1 0.5 0 1".
std::string colorComponentsString(const ColorComponents& c);

// Reads "r g b a" or "r g b" (alpha 1), optionally inside "[...]", numbers
// separated by white space. Nothing when the text has another shape.
std::optional<ColorComponents> parseColorComponentsString(std::string_view text);

struct HexColorResult {
    ColorComponents color{0, 0, 0, 0};  // clear when invalid
    bool valid = false;
};

// Reads "RGB", "ARGB", "RRGGBB" or "AARRGGBB" hex digits (any case), with an
// optional leading "#"; alpha comes first in the 4- and 8-digit forms and
// is 1 otherwise. Any other length or a non-hex character is invalid: the
// result says so and "Invalid color value" is logged.
HexColorResult parseHexColor(std::string_view text);

}  // namespace foundation
