#pragma once
// UTF-8 checks and conversions shared by the text helpers.

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// The code points of well-formed UTF-8, or nothing.
std::optional<std::u32string> utf8ToCodePoints(std::string_view text);

// The code points of `text` with each byte that is not part of a
// well-formed sequence read as U+FFFD; valid sequences are kept.
std::u32string utf8ToCodePointsReplacingInvalid(std::string_view text);

// Appends the UTF-8 form of one code point (a Unicode scalar value).
void appendUtf8(std::string& out, char32_t codePoint);

// The number of UTF-16 units of well-formed UTF-8 (the platform's string
// length); malformed input counts each byte.
size_t utf16Length(std::string_view text);

}  // namespace foundation
