#pragma once
// Text operations the account forms and download panels share: address
// encoding, emoji escaping, and the e-mail and password checks.

#include <optional>
#include <string>
#include <string_view>

namespace velta {

class NSString_Extended {
public:
    // The whole text matches ".+@([A-Za-z0-9-]+\.)+[A-Za-z]{2}[A-Za-z]*".
    static bool isValidEmail(std::string_view text);
    // At least 8 characters, counted in UTF-16 units.
    static bool isValidPassword(std::string_view text);
    // Each UTF-8 byte: letters, digits and "-._~" stay, a space becomes "+",
    // anything else "%XX" (upper-case hex).
    static std::string urlencode(std::string_view text);
    // White space without line breaks (tab and the Unicode space
    // separators: U+0020, U+00A0, U+1680, U+2000..U+200A, U+202F, U+205F,
    // U+3000) trimmed from both ends, then the non-lossy ASCII form
    // ("\uXXXX" per non-ASCII UTF-16 unit, "\\" for a backslash). Nothing
    // when the text is not UTF-8.
    static std::optional<std::string> emojiEncode(std::string_view text);
    // The text read back from the non-lossy ASCII form; nothing when it is
    // not in that form (a byte above 127 included).
    static std::optional<std::string> emojiDecode(std::string_view text);
};

}  // namespace velta
