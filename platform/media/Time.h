#pragma once
// A point or length on a media timeline: value / timescale seconds.
//
// Times compare exactly (by cross-multiplication, never through floating
// point). An invalid time has every field zero; it compares equal only to
// another invalid time and sorts before every valid time. Arithmetic on
// different timescales uses their least common multiple when it fits in
// 32 bits, else the larger timescale, rounding and flagging the result.

#include <cstdint>
#include <string>

namespace media {

struct Time {
    enum Flags : uint32_t {
        Valid = 1,
        HasBeenRounded = 2,
        PositiveInfinity = 4,
        NegativeInfinity = 8,
        Indefinite = 16,
    };

    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;

    Time() = default;
    Time(int64_t v, int32_t scale) : value(v), timescale(scale), flags(scale > 0 ? static_cast<uint32_t>(Valid) : 0u) {
        if (scale <= 0) value = timescale = 0;
    }

    static Time invalid() { return {}; }
    static Time zero() { return {0, 1}; }
    static Time positiveInfinity();
    // The nearest time on `timescale` (600 when not positive) to `seconds`.
    // Positive infinity for +inf and for seconds whose ticks do not fit 64
    // bits; the invalid time for NaN, -inf and negative ticks that do not fit.
    static Time makeWithSeconds(double seconds, int32_t timescale);

    bool isValid() const { return (flags & Valid) != 0; }
    bool isNumeric() const { return isValid() && !(flags & (PositiveInfinity | NegativeInfinity | Indefinite)); }
    bool isPositiveInfinity() const { return isValid() && (flags & PositiveInfinity); }
    double seconds() const;
    // The same time on another timescale, rounded to the nearest tick.
    Time convertScale(int32_t newTimescale) const;
    // This time multiplied by num / den, rounded to the nearest tick.
    Time multipliedByRatio(int64_t num, int64_t den) const;

    Time operator+(const Time& o) const;
    Time operator-(const Time& o) const;
    Time operator-() const;

    // -1, 0 or 1.
    static int compare(const Time& a, const Time& b);
    bool operator==(const Time& o) const { return compare(*this, o) == 0; }
    bool operator<(const Time& o) const { return compare(*this, o) < 0; }
    bool operator<=(const Time& o) const { return compare(*this, o) <= 0; }
    bool operator>(const Time& o) const { return compare(*this, o) > 0; }
    bool operator>=(const Time& o) const { return compare(*this, o) >= 0; }

    static Time min(const Time& a, const Time& b) { return b < a ? b : a; }
    static Time max(const Time& a, const Time& b) { return a < b ? b : a; }

    std::string description() const;
};

}  // namespace media
