/*
 * Pins down the arithmetic of Time, a count of ticks over a timescale, and of TimeRange built on
 * it. Comparison and sums must be exact between timescales, invalid times must spread through
 * sums, and conversion from seconds must give a defined result for any double. Each case is a
 * direct call with no state shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/media/TimeRange.h"

using media::Time;
using media::TimeRange;

TEST(TimeTest, ComparesExactlyAcrossTimescales) {
    struct Case { Time a, b; int expected; };
    // Invalid times have a place in the order: equal to each other and below every numeric time
    // here, even a negative one. Positive infinity lies above a very large count.
    const Case cases[] = {
        {Time(1, 3), Time(10, 30), 0},
        {Time(1, 3), Time(333, 1000), 1},          // 1/3 is a bit more than 0.333
        {Time(600, 600), Time(1, 1), 0},
        {Time(-1, 2), Time(0, 1), -1},
        {Time(9007199254740993LL, 1), Time(9007199254740992LL, 1), 1},  // beyond double precision
        {Time::invalid(), Time::invalid(), 0},
        {Time::invalid(), Time(-5, 1), -1},
        {Time::positiveInfinity(), Time(1LL << 60, 1), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Time::compare(c.a, c.b), c.expected) << c.a.description() << " vs " << c.b.description();
        // Swapping the sides must flip the sign, so each row also tests the opposite order.
        EXPECT_EQ(Time::compare(c.b, c.a), -c.expected) << c.b.description() << " vs " << c.a.description();
    }
}

TEST(TimeTest, InvalidTimeIsAllZeroAndPoisonsArithmetic) {
    // A timescale of 0 makes the time invalid, and the 5 is dropped rather than kept.
    Time bad(5, 0);
    EXPECT_FALSE(bad.isValid());
    EXPECT_EQ(bad.value, 0);
    EXPECT_EQ(bad.timescale, 0);
    EXPECT_EQ(bad.flags, 0u);
    EXPECT_EQ(bad.epoch, 0);
    EXPECT_FALSE((Time(1, 30) + bad).isValid());
    EXPECT_TRUE(std::isnan(bad.seconds()));
}

TEST(TimeTest, ArithmeticUsesACommonTimescale) {
    Time sum = Time(1, 30) + Time(1, 25);  // 5/150 + 6/150
    EXPECT_EQ(sum.timescale, 150);
    EXPECT_EQ(sum.value, 11);
    EXPECT_EQ(Time(1, 1) - Time(1, 3), Time(2, 3));
    EXPECT_EQ((Time(7, 600) - Time(7, 600)).value, 0);
    EXPECT_EQ(Time(3, 2).seconds(), 1.5);
}

TEST(TimeTest, MakeWithSecondsRoundsToTheTimescale) {
    Time t = Time::makeWithSeconds(1.5, 600);
    EXPECT_EQ(t.value, 900);
    EXPECT_EQ(t.timescale, 600);
    // 0.01 s is 0.3 of a tick at 30 a second, so it rounds to 0 and the flag records that the
    // value is not exact.
    Time r = Time::makeWithSeconds(0.01, 30);
    EXPECT_EQ(r.value, 0);
    EXPECT_TRUE(r.flags & Time::HasBeenRounded);
    // A timescale of 0 is replaced by 600 here, unlike in the constructor, where it makes the time
    // invalid.
    EXPECT_EQ(Time::makeWithSeconds(2, 0).timescale, 600);
}

// Seconds from outside (a draft, a hand-over) may be anything a double holds.
TEST(TimeTest, MakeWithSecondsKeepsEveryDoubleInRange) {
    struct Case { double seconds; int32_t timescale; bool valid, infinite; int64_t value; };
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // What is too large for the tick count becomes positive infinity, while what is too far below
    // zero becomes invalid, as NaN does. 1.5e16 s at 600 is 9.0e18 ticks, just under 2^63, about
    // 9.22e18, and still fits.
    const Case cases[] = {
        {1e300, 600, true, true, 0},           // finite, but no 64-bit count of ticks holds it
        {1.6e16, 600, true, true, 0},          // 9.6e18 ticks: just past 2^63
        {1.5e16, 600, true, false, 9000000000000000000LL},
        {-1e300, 600, false, false, 0},
        {-1.6e16, 600, false, false, 0},
        {inf, 600, true, true, 0},
        {-inf, 600, false, false, 0},
        {nan, 600, false, false, 0},
        {std::numeric_limits<double>::max(), 1000000000, true, true, 0},
        {-2.5, 2, true, false, -5},
    };
    for (const auto& c : cases) {
        Time t = Time::makeWithSeconds(c.seconds, c.timescale);
        EXPECT_EQ(t.isValid(), c.valid) << c.seconds;
        EXPECT_EQ(t.isPositiveInfinity(), c.infinite) << c.seconds;
        // The value is compared for numeric times only; the 0 in the other rows is a filler.
        if (t.isNumeric()) { EXPECT_EQ(t.value, c.value) << c.seconds; }
    }
}

TEST(TimeRangeTest, ContainsIsHalfOpenAndIntersectionClips) {
    // The range runs from 1 s up to, but not including, 3 s, so 2.99 s is inside and 3 s is not.
    TimeRange r(Time(1, 1), Time(2, 1));
    EXPECT_TRUE(r.containsTime(Time(1, 1)));
    EXPECT_TRUE(r.containsTime(Time(299, 100)));
    EXPECT_FALSE(r.containsTime(Time(3, 1)));
    EXPECT_EQ(r.end(), Time(3, 1));
    // 1 to 3 s cut with 2 to 7 s leaves 2 to 3 s: the second argument of a range is its duration,
    // not its end.
    TimeRange i = r.intersection(TimeRange(Time(2, 1), Time(5, 1)));
    EXPECT_EQ(i, TimeRange(Time(2, 1), Time(1, 1)));
    EXPECT_TRUE(r.intersection(TimeRange(Time(4, 1), Time(1, 1))).isEmpty());
}
