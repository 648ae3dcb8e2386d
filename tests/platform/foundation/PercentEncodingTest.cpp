/*
 * Checks percent-encoding for three positions in a URL, and the decoder that reverses them. The
 * encoders differ only in which reserved characters they leave alone; the decoder serves all three
 * and fails on a malformed escape.
 */
#include "platform/foundation/PercentEncoding.h"

#include <gtest/gtest.h>

using namespace foundation;

TEST(PercentEncodingTest, EncodingTable) {
    struct Case {
        const char* text;
        const char* path;
        const char* query;
        const char* value;
    };
    // A path keeps "/" but escapes "?", a query keeps both, and a value escapes both along with
    // "&", "=" and "+", which would otherwise split or alter the pair. "%" is escaped everywhere,
    // or decoding could not be unambiguous.
    const Case cases[] = {
        {"a b", "a%20b", "a%20b", "a%20b"},
        {"-._~", "-._~", "-._~", "-._~"},
        {"é", "%C3%A9", "%C3%A9", "%C3%A9"},
        {"a&b=c", "a&b=c", "a&b=c", "a%26b%3Dc"},
        {"x/y?z#f", "x/y%3Fz%23f", "x/y?z%23f", "x%2Fy%3Fz%23f"},
        {"100%", "100%25", "100%25", "100%25"},
        {"+", "+", "+", "%2B"},
        {"😀", "%F0%9F%98%80", "%F0%9F%98%80", "%F0%9F%98%80"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncodePath(c.text), c.path) << c.text;
        EXPECT_EQ(percentEncodeQuery(c.text), c.query) << c.text;
        EXPECT_EQ(percentEncodeQueryValue(c.text), c.value) << c.text;
    }
    // With the flag set, a space becomes "+". A literal "+" is written as %2B in values, so the
    // two stay distinct.
    EXPECT_EQ(percentEncodeQueryValue("red car & bike", true), "red+car+%26+bike");
    EXPECT_EQ(percentEncodeQueryValue(std::string("a\0b", 3)), "a%00b");
}

TEST(PercentEncodingTest, DecodeUndoesEveryEncodingAndRefusesBadEscapes) {
    // The last sample holds a NUL and a byte that is not UTF-8, showing that encoding works on raw
    // bytes.
    const std::string samples[] = {"a b&c=d/é?#%+", "😀 ~", std::string("\0\x7f\xff", 3)};
    for (const auto& s : samples) {
        EXPECT_EQ(percentDecode(percentEncodePath(s)), s);
        EXPECT_EQ(percentDecode(percentEncodeQuery(s)), s);
        EXPECT_EQ(percentDecode(percentEncodeQueryValue(s)), s);
        EXPECT_EQ(percentDecode(percentEncodeQueryValue(s, true), true), s);
    }
    // The decoder cannot tell which form it is given, so the caller must pass the same flag as was
    // used for encoding.
    EXPECT_EQ(percentDecode("a+b"), "a+b");
    EXPECT_EQ(percentDecode("a+b", true), "a b");
    EXPECT_EQ(percentDecode("%e2%82%ac"), "€");
    for (const char* bad : {"%", "%4", "a%G0", "%%", "abc%2"}) EXPECT_FALSE(percentDecode(bad).has_value()) << bad;
}
