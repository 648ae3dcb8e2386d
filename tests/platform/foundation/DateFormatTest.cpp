/*
 * Checks how Date counts its seconds and how formatDate and parseDate turn dates into text and
 * back, given a pattern and a time zone. Tables of rows run through one loop per test. The fixture
 * moves the process to a fixed zone before a test and puts the old one back afterwards, so rows
 * marked Local have one right answer on any machine. The first test needs no zone, but it swaps
 * the global clock and has to give it back itself.
 */
#include "platform/foundation/DateFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace foundation;

namespace {

// Runs the test in a fixed local zone (India: +05:30, no daylight saving).
class DateFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The setenv below may overwrite what getenv points to, so the value is copied. An unset
        // TZ is kept as nullopt, apart from an empty one, because TearDown must then remove the
        // variable rather than set it.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        // POSIX counts this offset westward, so the minus sign puts the zone five and a half hours
        // ahead of UTC. The C library takes up the new value at tzset.
        setenv("TZ", "<+0530>-5:30", 1);
        tzset();
    }
    void TearDown() override {
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> savedTz_;
};

// 2024-02-29 13:05:09.25 UTC
const Date kLeapAfternoon = Date::fromUnixTime(1709211909.25);

TEST(DateTest, ReferenceDateAndUnixTime) {
    // The reference date is the start of 2001 in UTC: 11323 days after the start of 1970, times
    // 86400, gives 978307200 seconds.
    EXPECT_EQ(Date{}.unixTime(), 978307200.0);
    EXPECT_EQ(Date::fromUnixTime(0).timeIntervalSinceReferenceDate, -978307200.0);
    Date d{123.456};
    // The Unix form adds a large offset, so it keeps about a microsecond.
    EXPECT_NEAR(Date::fromUnixTime(d.unixTime()).timeIntervalSinceReferenceDate, 123.456, 1e-6);
    // 123.456 and 124.956 both lie between 64 and 128, so adding 1.5 loses no bits and exact
    // equality holds.
    EXPECT_EQ(d.addingTimeInterval(1.5).timeIntervalSince(d), 1.5);

    Date::setClockForTesting([] { return Date{42}; });
    EXPECT_EQ(Date::now(), Date{42});
    // A null clock brings the real one back. The replacement is global, so without this line later
    // tests would still read 42.
    Date::setClockForTesting(nullptr);
    EXPECT_GT(Date::now().timeIntervalSinceReferenceDate, 7e8);  // after 2023
}

TEST_F(DateFormatTest, FormatsTheAppPatterns) {
    struct Case {
        const char* pattern;
        TimeZoneKind zone;
        const char* text;
    };
    // Local rows are the UTC time plus 5:30, so 13:05 becomes 18:35, or 06:35 PM. Text in single
    // quotes is copied as it stands, and two quotes in a row give one apostrophe.
    const Case cases[] = {
        {"MMM dd, yyyy", TimeZoneKind::Utc, "Feb 29, 2024"},
        {"MMM dd, yyyy hh:mm a", TimeZoneKind::Utc, "Feb 29, 2024 01:05 PM"},
        {"MMM dd, yyyy hh:mm a", TimeZoneKind::Local, "Feb 29, 2024 06:35 PM"},
        {"dd-MM-yyyy", TimeZoneKind::Utc, "29-02-2024"},
        {"yyyy-MM-dd HH:mm:ss", TimeZoneKind::Utc, "2024-02-29 13:05:09"},
        {"yyyy-MM-dd HH:mm:ss", TimeZoneKind::Local, "2024-02-29 18:35:09"},
        {"EEEE d MMMM yy 'at' h:mm:ss.SSS Z", TimeZoneKind::Local, "Thursday 29 February 24 at 6:35:09.250 +0530"},
        {"''hh'' a", TimeZoneKind::Utc, "'01' PM"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatDate(kLeapAfternoon, c.pattern, c.zone), c.text) << c.pattern;
}

TEST_F(DateFormatTest, TwelveHourClockAroundMidnightAndNoon) {
    struct Case {
        double unix;
        const char* text;
    };
    // Hour 0 is written as 12 AM and hour 12 as 12 PM: 1704070740 is 3540 seconds past midnight,
    // so 00:59 reads 12:59 AM. The values are whole minutes because the pattern has no seconds,
    // and parsing could not bring lost seconds back.
    const Case cases[] = {
        {1704067200, "Jan 01, 2024 12:00 AM"},   // midnight
        {1704070740, "Jan 01, 2024 12:59 AM"},
        {1704110400, "Jan 01, 2024 12:00 PM"},   // noon
        {1704153540, "Jan 01, 2024 11:59 PM"},
        {1735603200, "Dec 31, 2024 12:00 AM"},
    };
    for (const auto& c : cases) {
        Date d = Date::fromUnixTime(c.unix);
        EXPECT_EQ(formatDate(d, "MMM dd, yyyy hh:mm a", TimeZoneKind::Utc), c.text);
        auto back = parseDate(c.text, "MMM dd, yyyy hh:mm a", TimeZoneKind::Utc);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, d) << c.text;
    }
}

TEST_F(DateFormatTest, ParsesTheAppPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        TimeZoneKind zone;
        double unix;
    };
    // The first two rows name one instant, since 18:35:09 local less 5:30 is 13:05:09 UTC. A date
    // without a time means midnight, here 47109 seconds earlier.
    const Case cases[] = {
        {"2024-02-29 13:05:09", "yyyy-MM-dd HH:mm:ss", TimeZoneKind::Utc, 1709211909},
        {"2024-02-29 18:35:09", "yyyy-MM-dd HH:mm:ss", TimeZoneKind::Local, 1709211909},
        {"29-02-2024", "dd-MM-yyyy", TimeZoneKind::Utc, 1709164800},
        {"Feb 29, 2024", "MMM dd, yyyy", TimeZoneKind::Utc, 1709164800},
        {"sep 9, 2023", "MMM dd, yyyy", TimeZoneKind::Utc, 1694217600},     // any case, one-digit day
        {"September 09, 2023", "MMM dd, yyyy", TimeZoneKind::Utc, 1694217600},
        {"Dec 31, 1999 11:59 pm", "MMM dd, yyyy hh:mm a", TimeZoneKind::Utc, 946684740},
        {"12:30:15.5", "HH:mm:ss.S", TimeZoneKind::Utc, 45015.5},          // missing date: 1970-01-01
    };
    for (const auto& c : cases) {
        auto d = parseDate(c.text, c.pattern, c.zone);
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->unixTime(), c.unix) << c.text;
    }
}

TEST_F(DateFormatTest, RefusesTextThatDoesNotMatch) {
    struct Case {
        const char* text;
        const char* pattern;
    };
    // Fields are checked against the calendar and the clock instead of rolling over: April 31 does
    // not become May 1, nor hour 24 the next day. Separators must be those of the pattern, and a
    // sign does not count as a digit, so "+1" is no day.
    const Case cases[] = {
        {"", "yyyy-MM-dd HH:mm:ss"},
        {"2024-02-29", "yyyy-MM-dd HH:mm:ss"},              // too short
        {"2024-02-29 13:05:09Z", "yyyy-MM-dd HH:mm:ss"},    // trailing text
        {"2023-02-29 00:00:00", "yyyy-MM-dd HH:mm:ss"},     // no such day
        {"2024-04-31 00:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"2024-13-01 00:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"2024-00-01 00:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"2024-01-01 24:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"2024-01-01 12:60:00", "yyyy-MM-dd HH:mm:ss"},
        {"Foo 01, 2024", "MMM dd, yyyy"},
        {"Jan 01, 2024 13:00 PM", "MMM dd, yyyy hh:mm a"},  // 13 is no 12-hour hour
        {"Jan 01, 2024 00:00 AM", "MMM dd, yyyy hh:mm a"},
        {"Jan 01, 2024 10:00 XM", "MMM dd, yyyy hh:mm a"},
        {"01/02/2024", "dd-MM-yyyy"},
        {"+1-02-2024", "dd-MM-yyyy"},
    };
    for (const auto& c : cases) EXPECT_FALSE(parseDate(c.text, c.pattern).has_value()) << c.text;
}

TEST_F(DateFormatTest, FormatThenParseRoundTripsToTheMinute) {
    Date d = Date::fromUnixTime(1717243199);  // 2024-06-01 11:59:59 UTC
    for (auto zone : {TimeZoneKind::Local, TimeZoneKind::Utc}) {
        // Both calls get the same zone; reading local text as UTC would be off by 19800 seconds.
        // The value has no fraction of a second, which this pattern would drop.
        auto back = parseDate(formatDate(d, "yyyy-MM-dd HH:mm:ss", zone), "yyyy-MM-dd HH:mm:ss", zone);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, d);
    }
}

}  // namespace
