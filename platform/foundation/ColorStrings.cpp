/*
 * Converts colours between text and plain double components. One pair of functions writes and
 * reads numbers separated by spaces; a separate reader scales hex digits to 0...1. The number
 * reader reports failure by an empty result, the hex reader by a flag beside a clear colour, and
 * neither throws on malformed text.
 */
#include "platform/foundation/ColorStrings.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"

namespace foundation {
namespace {

// to_chars ignores the locale, so the decimal separator is a point on every machine.
std::string shortest(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

std::string colorComponentsString(const ColorComponents& c) {
    return shortest(c.r) + " " + shortest(c.g) + " " + shortest(c.b) + " " + shortest(c.a);
}

std::optional<ColorComponents> parseColorComponentsString(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '[') {
        // A lone "[" is refused here because it is also the last character, so the substr below
        // has two brackets to remove.
        if (text.back() != ']') return std::nullopt;
        text = text.substr(1, text.size() - 2);
    }
    std::vector<double> values;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        if (start == i) break;
        auto v = parseDecimal(text.substr(start, i - start));
        // A number too large for a double would be written back as "inf", which no reader takes.
        if (!v || !std::isfinite(*v)) return std::nullopt;
        values.push_back(*v);
    }
    if (values.size() != 3 && values.size() != 4) return std::nullopt;
    return ColorComponents{values[0], values[1], values[2], values.size() == 4 ? values[3] : 1.0};
}

HexColorResult parseHexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    std::vector<int> digits;
    for (char c : text) {
        int d = hexDigitValue(c);
        if (d < 0) break;
        digits.push_back(d);
    }
    size_t n = text.size();
    // A non-hex character ends the loop above early, which leaves fewer digits than n.
    if (digits.size() != n || (n != 3 && n != 4 && n != 6 && n != 8)) {
        logLine("Invalid color value");
        return {};
    }
    // One digit per component stands for a repeated pair (F -> FF).
    int width = (n == 3 || n == 4) ? 1 : 2;
    auto component = [&](size_t index) {
        int v = 0;
        for (int k = 0; k < width; ++k) v = v * 16 + digits[index * width + k];
        // For "F80" the components are 15/15, 8/15 and 0; 8/15 equals 0x88/255, so the short form
        // matches its doubled one. "80FF0000" has alpha 128/255 and red 1.
        return v / (width == 1 ? 15.0 : 255.0);
    };
    bool alphaFirst = (n == 4 || n == 8);
    size_t first = alphaFirst ? 1 : 0;
    return {{component(first), component(first + 1), component(first + 2), alphaFirst ? component(0) : 1.0}, true};
}

}  // namespace foundation
