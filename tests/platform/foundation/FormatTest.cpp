/*
 * Checks text made from numbers: a printf-like formatter and three ways to write seconds as
 * minutes and seconds. One test switches the process's numeric locale to prove that the decimal
 * point stays a point. The time tables set cutting off against rounding, and they fix the result
 * for negative, infinite and NaN input at zero.
 */
#include "platform/foundation/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace foundation;

TEST(FormatTest, PrintfForms) {
    EXPECT_EQ(stringWithFormat("%f", 1.5), "1.500000");
    EXPECT_EQ(stringWithFormat("%.1f", 0.25), "0.2");   // round half to even, as printf does
    EXPECT_EQ(stringWithFormat("%.0f", 99.6), "100");
    EXPECT_EQ(stringWithFormat("%02d:%02d", 3, 7), "03:07");
    EXPECT_EQ(stringWithFormat("%lu", 18446744073709551615UL), "18446744073709551615");
    EXPECT_EQ(stringWithFormat("%s", ""), "");
    std::string longText(5000, 'z');
    // The result is 5002 characters long, so output that outgrows a small fixed buffer must still
    // come back whole.
    EXPECT_EQ(stringWithFormat("<%s>", longText.c_str()), "<" + longText + ">");
}

TEST(FormatTest, DecimalPointIgnoresUserLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale may reuse the memory behind its answer at the next call, so the name is copied
    // before the loop changes the locale.
    std::string saved = previous ? previous : "C";
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = true;
            break;
        }
    // If this fails, no setlocale call in the loop succeeded, so leaving early still leaves the
    // locale unchanged.
    ASSERT_TRUE(comma) << "no locale with a decimal comma is installed (scripts/install-deps.sh makes de_DE.UTF-8)";
    std::string point = std::localeconv()->decimal_point;  // the locale really writes a comma
    std::string text = stringWithFormat("%.1f", 2.5);
    // Both texts are taken before this line and compared after it, so the checks already run in
    // the old locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(point, ",");
    EXPECT_EQ(text, "2.5");
}

TEST(FormatTest, MinutesSecondsTable) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Part seconds are cut off, so 59.999 stays 00:59. Minutes are not folded into hours: 6000
    // seconds are 100:00.
    const Case cases[] = {
        {0, "00:00"},
        {75.4, "01:15"},
        {59.999, "00:59"},
        {60, "01:00"},
        {3599, "59:59"},
        {6000, "100:00"},
        {-3, "00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00"},
        {std::numeric_limits<double>::infinity(), "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(minutesSeconds(c.seconds), c.text) << c.seconds;
}

TEST(FormatTest, MinutesSecondsTenthsTable) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Tenths are cut off, with a small allowance for values just under a tenth. 0.7 - 0.4 is about
    // 0.29999999999999993 and 2.3f about 2.29999995, yet both must show .3. The allowance has to
    // cover that gap of about 5e-8 but stay under 0.01, or 0.99 would become 1.0.
    const Case cases[] = {
        {0, "00:00.0"},
        {65.37, "01:05.3"},
        {600, "10:00.0"},
        {3600, "60:00.0"},  // minutes go past 59
        {6000.5, "100:00.5"},
        {0.95, "00:00.9"},  // truncated: never ".10", never carried into the second
        {0.99, "00:00.9"},
        {59.95, "00:59.9"},
        {59.99, "00:59.9"},
        {0.05, "00:00.0"},
        {4.35, "00:04.3"},
        {0.3, "00:00.3"},
        {1.1, "00:01.1"},
        // Arithmetic leaves these a hair below the tenth they stand for.
        {0.7 - 0.4, "00:00.3"},
        {1.2 - 0.1, "00:01.1"},
        {static_cast<double>(2.3f), "00:02.3"},
        {-0.5, "00:00.0"},
        {-3600, "00:00.0"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00.0"},
        {std::numeric_limits<double>::infinity(), "00:00.0"},
        {-std::numeric_limits<double>::infinity(), "00:00.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(minutesSecondsTenths(c.seconds), c.text) << c.seconds;
}

TEST(FormatTest, MinutesSecondsNearestTenthTable) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Here the nearest tenth wins: 65.37 gives 65.4, where the cutting form gives 65.3. Rounding
    // must come before the split into minutes and seconds, since 59.96 rounds to 600 tenths, which
    // is a full minute.
    const Case cases[] = {
        {0, "00:00.0"},
        {65.37, "01:05.4"},
        {59.96, "01:00.0"},  // the carry reaches the minutes, never ".10"
        {0.96, "00:01.0"},
        {0.94, "00:00.9"},
        {0.04, "00:00.0"},
        {7.4, "00:07.4"},
        {0.7 - 0.4, "00:00.3"},
        {3599.97, "60:00.0"},
        {-0.5, "00:00.0"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00.0"},
        {std::numeric_limits<double>::infinity(), "00:00.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(minutesSecondsNearestTenth(c.seconds), c.text) << c.seconds;
}
