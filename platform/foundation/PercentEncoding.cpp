/*
 * Escapes bytes as "%XX" and reverses it. The encoders share one byte loop, encode(), and differ
 * in the predicate that lets bytes through and in the treatment of spaces. percentDecode cannot
 * tell how "+" was meant, so its caller must pass the flag that matches the encoding.
 */
#include "platform/foundation/PercentEncoding.h"

#include "platform/foundation/HexDigit.h"

namespace foundation {
namespace {

constexpr std::string_view kSubDelimiters = "!$&'()*+,;=:@";

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// No predicate keeps "%", so text that is already escaped is escaped again: "%20" becomes "%2520".
template <typename Keep>
std::string encode(std::string_view text, Keep keep, bool spaceAsPlus = false) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that c >> 4 stays within 0 to 15 for bytes from 0x80 up.
        auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else if (c == ' ' && spaceAsPlus) {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string percentEncodePath(std::string_view text) {
    return encode(text, [](unsigned char c) {
        return isUnreserved(c) || c == '/' || kSubDelimiters.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

std::string percentEncodeQuery(std::string_view text) {
    return encode(text, [](unsigned char c) {
        return isUnreserved(c) || c == '/' || c == '?' ||
               kSubDelimiters.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

std::string percentEncodeQueryValue(std::string_view text, bool spaceAsPlus) {
    return encode(text, isUnreserved, spaceAsPlus);
}

std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must exist: at i = 0, "%4" (size 2) is refused and "%41" (size 3)
            // passes.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexDigitValue(text[i + 1]), lo = hexDigitValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // The result is not scanned again, so "%2B" stays a plus even with plusAsSpace.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += (c == '+' && plusAsSpace) ? ' ' : c;
        }
    }
    return out;
}

}  // namespace foundation
