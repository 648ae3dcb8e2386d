/*
 * Pins down lenient text-to-number conversion with tables of inputs and results. The functions
 * read the longest usable prefix after leading whitespace, ignore what follows, and give zero or
 * false when nothing can be read. Out-of-range input goes to the nearest limit, or to infinity for
 * floating point, and is not reported as an error.
 */
#include "platform/foundation/NumberParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace foundation;

// Each text is read at both widths to show that each clamps to its own range: "2147483648" is one
// too many for 32 bits and gives iMax, yet is exact in 64. The sign must touch the digits, so "-
// 5" is 0, and "3.99" stops at the point.
TEST(NumberParsingTest, IntegerTable) {
    struct Case {
        std::string text;
        int32_t asInt;
        int64_t asInteger;
    };
    const int32_t iMax = std::numeric_limits<int32_t>::max(), iMin = std::numeric_limits<int32_t>::min();
    const int64_t lMax = std::numeric_limits<int64_t>::max(), lMin = std::numeric_limits<int64_t>::min();
    const Case cases[] = {
        {"42", 42, 42},
        {"  \t\n-17abc", -17, -17},
        {"+8", 8, 8},
        {"3.99", 3, 3},
        {"007", 7, 7},
        {"", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {"- 5", 0, 0},
        {"2147483647", iMax, 2147483647LL},
        {"2147483648", iMax, 2147483648LL},
        {"-2147483648", iMin, -2147483648LL},
        {"-2147483649", iMin, -2147483649LL},
        {"99999999999999999999999", iMax, lMax},
        {"-9223372036854775808", iMin, lMin},
        {"-99999999999999999999999", iMin, lMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intValue(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(integerValue(c.text), c.asInteger) << '"' << c.text << '"';
    }
}

TEST(NumberParsingTest, DoubleTable) {
    struct Case {
        std::string text;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"1.5", 1.5},
        {"  -0.25px", -0.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"+2e3", 2000.0},
        {"2e", 2.0},          // an exponent without digits is not read
        {"2e+x", 2.0},
        {"1,5", 1.0},         // "," is never a decimal point
        {"0x1A", 0.0},        // no hexadecimal
        {"inf", 0.0},
        {"nan", 0.0},
        {"", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
    };
    // Exact comparison works here because every finite expected value is exactly representable in
    // binary, and infinities of the same sign compare equal.
    for (const auto& c : cases) EXPECT_EQ(doubleValue(c.text), c.value) << '"' << c.text << '"';
}

// 1e39 is an ordinary double but exceeds the largest float, about 3.4e38, so the infinity arises
// from the narrowing.
TEST(NumberParsingTest, FloatNarrowsAndSaturatesToInfinity) {
    EXPECT_EQ(floatValue("0.1"), 0.1f);
    EXPECT_EQ(floatValue("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(floatValue("-1e39"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(floatValue("junk"), 0.0f);
}

// Whitespace, one sign and leading zeros are passed over, and the next character decides: Y, T
// (either case) or a digit 1 to 9 means true. "+00y" skips to y and is true; "x1" stops at x and
// is false.
TEST(NumberParsingTest, BoolTable) {
    struct Case {
        std::string text;
        bool value;
    };
    const Case cases[] = {
        {"YES", true}, {"yes", true}, {"true", true}, {"T", true}, {"1", true},
        {"  9", true}, {"0001", true}, {"-1", true}, {"+00y", true},
        {"NO", false}, {"false", false}, {"0", false}, {"000", false}, {"", false},
        {"  ", false}, {"x1", false}, {"-", false}, {"n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(boolValue(c.text), c.value) << '"' << c.text << '"';
}
