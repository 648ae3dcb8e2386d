/*
 * Exact arithmetic on rational times, with invalid, infinite and indefinite values carried in the
 * flags. Sums bring both operands to one timescale through convertScale, while comparisons
 * cross-multiply and convert nothing. Products that could pass 64 bits are formed in 128 bits, and
 * roundDiv narrows the quotients.
 */
#include "platform/media/Time.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace media {

namespace {

using i128 = __int128;

int64_t roundDiv(i128 num, i128 den) {
    if (den < 0) { num = -num; den = -den; }
    i128 q = num / den, r = num % den;
    // Halves round away from zero: 5/2 gives 3 and -5/2 gives -3. The sign comes from num because
    // q may already be 0, as in -1/2, which gives -1.
    if (2 * (r < 0 ? -r : r) >= den) q += (num < 0) ? -1 : 1;
    // Quotients beyond 64 bits saturate instead of wrapping in the cast.
    if (q > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (q < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(q);
}

// A timescale both can be expressed on, and whether it loses precision.
int32_t commonTimescale(int32_t a, int32_t b, bool& rounded) {
    int64_t l = std::lcm(static_cast<int64_t>(a), static_cast<int64_t>(b));
    // 600 and 44100 share 88200, which fits; an oversized multiple falls back to the larger scale.
    rounded = l > std::numeric_limits<int32_t>::max();
    return rounded ? std::max(a, b) : static_cast<int32_t>(l);
}

int infinityRank(const Time& t) {
    if (t.flags & Time::PositiveInfinity) return 1;
    if (t.flags & Time::NegativeInfinity) return -1;
    return 0;
}

}  // namespace

Time Time::positiveInfinity() {
    Time t(0, 1);
    t.flags |= PositiveInfinity;
    return t;
}

Time Time::makeWithSeconds(double seconds, int32_t timescale) {
    if (timescale <= 0) timescale = 600;
    double v = std::round(seconds * timescale);
    // Ticks that do not fit the value (a finite 1e300 s among them) count
    // as the infinity they approach.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (std::isnan(v)) return invalid();
    // 2^63 is one past the largest int64_t, so it is excluded here, while -2^63 itself fits and
    // passes the next test.
    if (v >= kLimit) return positiveInfinity();
    if (v < -kLimit) return invalid();
    Time t(static_cast<int64_t>(v), timescale);
    // 0.0333 s at 600 is 19.98 ticks, stored as 20 and flagged.
    if (v != seconds * timescale) t.flags |= HasBeenRounded;
    return t;
}

double Time::seconds() const {
    if (!isValid()) return std::nan("");
    if (flags & PositiveInfinity) return std::numeric_limits<double>::infinity();
    if (flags & NegativeInfinity) return -std::numeric_limits<double>::infinity();
    if (flags & Indefinite) return std::nan("");
    return static_cast<double>(value) / timescale;
}

Time Time::convertScale(int32_t newTimescale) const {
    if (!isNumeric() || newTimescale <= 0) return *this;
    if (newTimescale == timescale) return *this;
    i128 num = static_cast<i128>(value) * newTimescale;
    Time t(roundDiv(num, timescale), newTimescale);
    // 1/24 s on timescale 30 is 1.25 ticks, so it becomes 1 and is flagged; 1/30 s on 600 is
    // exactly 20.
    if (num % timescale != 0) t.flags |= HasBeenRounded;
    t.flags |= (flags & HasBeenRounded);
    return t;
}

Time Time::multipliedByRatio(int64_t num, int64_t den) const {
    if (!isNumeric() || den == 0) return *this;
    i128 n = static_cast<i128>(value) * num;
    Time t(roundDiv(n, den), timescale);
    if (n % den != 0) t.flags |= HasBeenRounded;
    return t;
}

Time Time::operator+(const Time& o) const {
    if (!isValid() || !o.isValid()) return invalid();
    if (!isNumeric() || !o.isNumeric()) {
        int r = infinityRank(*this) + infinityRank(o);
        // Opposite infinities have no defined sum, so they give an indefinite time, as does an
        // indefinite operand.
        if ((flags | o.flags) & Indefinite || (infinityRank(*this) && infinityRank(o) && r == 0)) {
            Time t(0, 1);
            t.flags |= Indefinite;
            return t;
        }
        return isNumeric() ? o : *this;
    }
    bool rounded = false;
    int32_t scale = commonTimescale(timescale, o.timescale, rounded);
    // Rounding is flagged by the conversions themselves, so a fallback scale that happens to be
    // exact leaves no flag.
    Time a = convertScale(scale), b = o.convertScale(scale);
    Time t(a.value + b.value, scale);
    t.flags |= (a.flags | b.flags) & HasBeenRounded;
    return t;
}

Time Time::operator-() const {
    Time t = *this;
    // An infinity's sign lives in its flags, so negating swaps the flag and leaves value alone.
    if (flags & PositiveInfinity) t.flags = (flags & ~PositiveInfinity) | NegativeInfinity;
    else if (flags & NegativeInfinity) t.flags = (flags & ~NegativeInfinity) | PositiveInfinity;
    else t.value = -value;
    return t;
}

Time Time::operator-(const Time& o) const { return *this + (-o); }

int Time::compare(const Time& a, const Time& b) {
    if (!a.isValid() || !b.isValid()) return a.isValid() - b.isValid();
    int ra = infinityRank(a), rb = infinityRank(b);
    // Infinities of the same sign compare equal, whatever their value and timescale.
    if (ra || rb) return (ra > rb) - (ra < rb);
    // 1/2 against 300/600 compares 1 * 600 with 300 * 2, so they are equal.
    i128 l = static_cast<i128>(a.value) * b.timescale;
    i128 r = static_cast<i128>(b.value) * a.timescale;
    return (l > r) - (l < r);
}

std::string Time::description() const {
    if (!isValid()) return "invalid";
    if (flags & PositiveInfinity) return "+inf";
    if (flags & NegativeInfinity) return "-inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld/%d = %.3f", static_cast<long long>(value), timescale, seconds());
    return buf;
}

}  // namespace media
