#include "model/NSString_Extended.h"

#include "platform/foundation/NonLossyAscii.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Regex.h"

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

}  // namespace

bool NSString_Extended::isValidEmail(std::string_view text) {
    return foundation::regexMatchesWhole(text, R"(.+@([A-Za-z0-9-]+\.)+[A-Za-z]{2}[A-Za-z]*)");
}

bool NSString_Extended::isValidPassword(std::string_view text) { return utf16Length(text) >= 8; }

std::string NSString_Extended::urlencode(std::string_view text) {
    return foundation::percentEncodeQueryValue(text, /*spaceAsPlus=*/true);
}

std::optional<std::string> NSString_Extended::emojiEncode(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return std::string();
    size_t end = text.find_last_not_of(" \t");
    return foundation::nonLossyAsciiEncode(text.substr(begin, end - begin + 1));
}

std::optional<std::string> NSString_Extended::emojiDecode(std::string_view text) {
    return foundation::nonLossyAsciiDecode(text);
}

}  // namespace velta
