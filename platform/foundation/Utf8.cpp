/*
 * Converts between UTF-8 bytes and code points. The readers share decodeOne, which moves the index
 * only after a whole valid sequence, so each caller decides what a failure means: reject the text,
 * or replace one byte and go on. Encoding picks the byte count from the size of the code point.
 */
#include "platform/foundation/Utf8.h"

namespace foundation {
namespace {

// Decodes one code point at text[i]; advances i. Returns false when malformed.
bool decodeOne(std::string_view text, size_t& i, char32_t& out) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    int extra;
    char32_t cp;
    if (b0 < 0x80) { out = b0; ++i; return true; }
    // C0 and C1 are refused as lead bytes because they could only spell values below 0x80 in two
    // bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) { extra = 1; cp = b0 & 0x1F; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { extra = 2; cp = b0 & 0x0F; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { extra = 3; cp = b0 & 0x07; }
    else return false;
    // The last byte needed is at i + extra, so a sequence cut off by the end of the text fails
    // here, before any read past it.
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    // E0 80 80 has the right shape but decodes to 0, below the 0x800 a three-byte form must reach,
    // so it is refused.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out = cp;
    i += extra + 1;
    return true;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    char32_t cp;
    while (i < text.size()) {
        if (!decodeOne(text, i, cp)) return false;
    }
    return true;
}

std::optional<std::u32string> utf8ToCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp;
        if (!decodeOne(text, i, cp)) return std::nullopt;
        out.push_back(cp);
    }
    return out;
}

std::u32string utf8ToCodePointsReplacingInvalid(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp;
        if (decodeOne(text, i, cp)) {
            out.push_back(cp);
        } else {
            out.push_back(U'\uFFFD');
            // The failed decode left i alone, so step one byte and retry: E2 82 41 gives two
            // U+FFFD and then 'A'.
            ++i;
        }
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t utf16Length(std::string_view text) {
    auto cps = utf8ToCodePoints(text);
    if (!cps) return text.size();
    size_t n = 0;
    // Values from 0x10000 up need a surrogate pair: 'a' followed by U+1F600 counts 3.
    for (char32_t cp : *cps) n += cp >= 0x10000 ? 2 : 1;
    return n;
}

}  // namespace foundation
