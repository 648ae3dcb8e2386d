/*
 * Converts between UTF-8 and a 7-bit text form that spells other characters as backslash escapes.
 * Encoding first splits the whole input into code points, then writes each as itself or as one or
 * two UTF-16 units. Decoding walks the text once, joins surrogate pairs back into code points, and
 * gives no result at the first malformed piece.
 */
#include "platform/foundation/NonLossyAscii.h"

#include "platform/foundation/HexDigit.h"

#include "platform/foundation/Utf8.h"

namespace foundation {
namespace {

void appendUnit(std::string& out, unsigned unit) {
    static const char* hex = "0123456789abcdef";
    out += "\\u";
    // Takes four bits at a time from the top, so 0xE9 becomes 00e9; readHex4 needs exactly four
    // digits.
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 15];
}

bool isHighSurrogate(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Reads "XXXX" at text[i]; advances i.
bool readHex4(std::string_view text, size_t& i, unsigned& unit) {
    if (i + 4 > text.size()) return false;
    unit = 0;
    for (size_t k = 0; k < 4; ++k) {
        int v = hexDigitValue(text[i + k]);
        if (v < 0) return false;
        unit = unit * 16 + static_cast<unsigned>(v);
    }
    i += 4;
    return true;
}

}  // namespace

std::optional<std::string> nonLossyAsciiEncode(std::string_view utf8) {
    auto codePoints = utf8ToCodePoints(utf8);
    if (!codePoints) return std::nullopt;
    std::string out;
    out.reserve(utf8.size());
    for (char32_t cp : *codePoints) {
        if (cp == '\\') {
            out += "\\\\";
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            appendUnit(out, cp);
        } else {
            // U+1F600 leaves v = 0xF600: its top ten bits (0x3D) give D83D and its low ten (0x200)
            // give DE00.
            char32_t v = cp - 0x10000;
            appendUnit(out, 0xD800 + (v >> 10));
            appendUnit(out, 0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::optional<std::string> nonLossyAsciiDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c > 127) return std::nullopt;
        if (c != '\\') {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        char kind = text[i];
        if (kind == '\\') {
            out += '\\';
            ++i;
        } else if (kind == 'u') {
            ++i;
            unsigned unit;
            // A low surrogate is consumed below together with its high one, so meeting one here
            // means it stands alone.
            if (!readHex4(text, i, unit) || isLowSurrogate(unit)) return std::nullopt;
            char32_t cp = unit;
            if (isHighSurrogate(unit)) {
                unsigned low;
                if (text.substr(i, 2) != "\\u") return std::nullopt;
                i += 2;
                if (!readHex4(text, i, low) || !isLowSurrogate(low)) return std::nullopt;
                cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(out, cp);
        } else if (kind >= '0' && kind <= '3') {
            unsigned value = 0;
            // i still points at the first digit, which is read again here: octal 351 is 233,
            // appended as U+00E9 in two UTF-8 bytes. A first digit of at most 3 keeps the value
            // within 255.
            for (int k = 0; k < 3; ++k, ++i) {
                if (i >= text.size() || text[i] < '0' || text[i] > '7') return std::nullopt;
                value = value * 8 + static_cast<unsigned>(text[i] - '0');
            }
            appendUtf8(out, value);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace foundation
