#include "model/NSString_Extended.h"

#include <algorithm>
#include <iterator>

#include "platform/foundation/NonLossyAscii.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Utf8.h"

namespace velta {

namespace {

// UTF-16 units of well-formed UTF-8: one per character, two for characters
// beyond U+FFFF (four-byte sequences). Stray bytes count one each.
size_t utf16Length(std::string_view text) {
    size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += (c >= 0xF0) ? 2 : 1;
    }
    return units;
}

// White space without line breaks: the tab and the space separators (Zs).
bool isBlank(char32_t c) {
    return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

bool NSString_Extended::isValidEmail(std::string_view text) {
    return foundation::regexMatchesWhole(text, R"(.+@([A-Za-z0-9-]+\.)+[A-Za-z]{2}[A-Za-z]*)");
}

bool NSString_Extended::isValidPassword(std::string_view text) { return utf16Length(text) >= 8; }

std::string NSString_Extended::urlencode(std::string_view text) {
    return foundation::percentEncodeQueryValue(text, /*spaceAsPlus=*/true);
}

std::optional<std::string> NSString_Extended::emojiEncode(std::string_view text) {
    auto characters = foundation::utf8ToCodePoints(text);
    if (!characters) return std::nullopt;
    auto begin = std::find_if_not(characters->begin(), characters->end(), isBlank);
    auto end = std::find_if_not(characters->rbegin(), std::make_reverse_iterator(begin), isBlank).base();
    std::string trimmed;
    for (auto it = begin; it != end; ++it) foundation::appendUtf8(trimmed, *it);
    return foundation::nonLossyAsciiEncode(trimmed);
}

std::optional<std::string> NSString_Extended::emojiDecode(std::string_view text) {
    return foundation::nonLossyAsciiDecode(text);
}

}  // namespace velta
