/*
 * Converts between colours and hexadecimal text; colorFromHexText builds on scanHexValue, which
 * stops quietly at the first character it cannot read.
 */
#include "kit/ColorHexText.h"

#include "platform/foundation/ColorStrings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace velta {

namespace {

int channel(double value) {
    // NaN would pass through the clamp and make the integer cast undefined. Infinity also becomes
    // 0 here, not 1.
    if (!std::isfinite(value)) value = 0;
    // Truncates, so 0.5 gives 127.5 and then 127, written "7F".
    return static_cast<int>(std::clamp(value, 0.0, 1.0) * 255);
}
}  // namespace

std::string hexStringForColor(const graphics::Color& color) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return text;
}

uint32_t scanHexValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // The prefix counts only when a digit follows; a bare "0x" reads as the digit 0.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        i + 2 < text.size() && foundation::hexDigitValue(text[i + 2]) >= 0)
        i += 2;
    uint64_t value = 0;
    for (; i < text.size() && foundation::hexDigitValue(text[i]) >= 0; ++i) {
        value = value * 16 + static_cast<uint64_t>(foundation::hexDigitValue(text[i]));
        // Leaving early also keeps long digit runs from overflowing the 64-bit value.
        if (value > UINT32_MAX) return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

graphics::Color colorFromHexText(std::string_view text) {
    uint32_t v = scanHexValue(text);
    return graphics::Color::rgba(((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, 1);
}

std::string withoutHashes(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '#') out.push_back(c);
    return out;
}

}  // namespace velta
