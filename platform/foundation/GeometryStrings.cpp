/*
 * Turns points, sizes, rectangles and affine transforms into text and back. Writing goes through
 * appendNumber, which forms the digits, and appendJoined, which places the separators. Reading
 * goes through one scanner, numbers, which collects a fixed count of numbers and ignores the
 * punctuation, so "{1, 2, 3, 4}" reads as the same rectangle as "{{1, 2}, {3, 4}}".
 */
#include "platform/foundation/GeometryStrings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace foundation {
namespace {

// Appends the shortest exact form of `v`. Whole numbers below 100000 are
// written as plain digits, as the shortest form writes them anyway.
void appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[32];
    char* end;
    // The range test comes before the cast because converting a double outside int32_t is
    // undefined. The bound is where the two forms part: 99999 is plain digits either way, while
    // 100000 takes the other branch and becomes the shorter "1e+05". Negative zero is kept out
    // because an integer would drop its sign.
    if (v > -100000 && v < 100000 && v == static_cast<double>(static_cast<int32_t>(v)) && !(v == 0 && std::signbit(v))) {
        end = std::to_chars(buf, buf + sizeof buf, static_cast<int32_t>(v)).ptr;
    } else {
        end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    }
    out.append(buf, end);
}

// Accepts an optional sign, an optional point and then a digit: "-.5" starts a number, while "-",
// "." and "+-5" do not.
bool startsNumber(std::string_view s, size_t i) {
    auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    size_t k = i;
    if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
    if (k < s.size() && s[k] == '.') ++k;
    return digit(k);
}

// The first N numbers in `text`, in order; missing ones are 0.
template <size_t N>
std::array<double, N> numbers(std::string_view text) {
    std::array<double, N> out{};
    size_t found = 0, i = 0;
    while (found < N && i < text.size()) {
        if (!startsNumber(text, i)) {
            ++i;
            continue;
        }
        // from_chars accepts a leading minus but no plus, so the plus is stepped over.
        size_t start = text[i] == '+' ? i + 1 : i;
        double v = 0;
        auto result = std::from_chars(text.data() + start, text.data() + text.size(), v);
        // A number such as 1e999 still moves ptr past its digits, so it fills its place with 0 and
        // the numbers after it keep their positions.
        if (result.ec == std::errc::result_out_of_range) v = 0;
        out[found++] = std::isfinite(v) ? v : 0;
        i = static_cast<size_t>(result.ptr - text.data());
        if (i <= start) i = start + 1;
    }
    return out;
}

// Appends the numbers as "<open>a, b, ...<close>".
void appendJoined(std::string& out, char open, std::initializer_list<double> values, char close) {
    out.push_back(open);
    bool first = true;
    for (double v : values) {
        if (!first) out.append(", ");
        appendNumber(out, v);
        first = false;
    }
    out.push_back(close);
}

std::string joined(char open, std::initializer_list<double> values, char close) {
    std::string out;
    out.reserve(16 * values.size());
    appendJoined(out, open, values, close);
    return out;
}

}  // namespace

std::string stringFromPoint(const Point& p) { return joined('{', {p.x, p.y}, '}'); }

std::string stringFromSize(const Size& s) { return joined('{', {s.width, s.height}, '}'); }

std::string stringFromRect(const Rect& r) {
    std::string out;
    out.reserve(64);
    out.push_back('{');
    appendJoined(out, '{', {r.origin.x, r.origin.y}, '}');
    out.append(", ");
    appendJoined(out, '{', {r.size.width, r.size.height}, '}');
    out.push_back('}');
    return out;
}

std::string stringFromAffineTransform(const AffineTransform& t) {
    return joined('[', {t.a, t.b, t.c, t.d, t.tx, t.ty}, ']');
}

Point pointFromString(std::string_view text) {
    auto n = numbers<2>(text);
    return {n[0], n[1]};
}

Size sizeFromString(std::string_view text) {
    auto n = numbers<2>(text);
    return {n[0], n[1]};
}

Rect rectFromString(std::string_view text) {
    auto n = numbers<4>(text);
    return {n[0], n[1], n[2], n[3]};
}

AffineTransform affineTransformFromString(std::string_view text) {
    auto n = numbers<6>(text);
    return {n[0], n[1], n[2], n[3], n[4], n[5]};
}

}  // namespace foundation
