#pragma once
// The platform's non-lossy 7-bit ASCII form of text: ASCII characters stay,
// a backslash becomes two, and every other UTF-16 unit becomes "\uXXXX"
// (so characters beyond U+FFFF become a surrogate pair of escapes).

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Nothing when `utf8` is not well-formed UTF-8.
std::optional<std::string> nonLossyAsciiEncode(std::string_view utf8);

// The UTF-8 text of the ASCII form. Reads "\uXXXX" (any hex case), "\\",
// and the three-digit octal escapes "\ooo" (one byte, U+0000 to U+00FF)
// that the form may also hold. Nothing when the text holds a byte above
// 127, a malformed escape or a surrogate without its partner.
std::optional<std::string> nonLossyAsciiDecode(std::string_view ascii);

}  // namespace foundation
