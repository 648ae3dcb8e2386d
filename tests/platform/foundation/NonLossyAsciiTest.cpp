#include "platform/foundation/NonLossyAscii.h"

#include <gtest/gtest.h>

#include <string>

using namespace foundation;

TEST(NonLossyAsciiTest, EncodeTable) {
    struct Case {
        std::string text;
        std::string ascii;
    };
    const Case cases[] = {
        {"plain text!", "plain text!"},
        {"", ""},
        {"C:\\path", "C:\\\\path"},
        {"café", "caf\\u00e9"},
        {"€", "\\u20ac"},
        {"😀", "\\ud83d\\ude00"},                // beyond U+FFFF: a surrogate pair
        {"a😀b\\", "a\\ud83d\\ude00b\\\\"},
        {"\U0010FFFF", "\\udbff\\udfff"},
        {"line\nbreak\t", "line\nbreak\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nonLossyAsciiEncode(c.text), c.ascii) << c.text;
        EXPECT_EQ(nonLossyAsciiDecode(c.ascii), c.text) << c.ascii;
    }
    EXPECT_FALSE(nonLossyAsciiEncode("bad \xff byte").has_value());
}

TEST(NonLossyAsciiTest, DecodeAcceptsUpperCaseHexAndOctal) {
    EXPECT_EQ(nonLossyAsciiDecode("\\uD83D\\uDE00"), "😀");
    EXPECT_EQ(nonLossyAsciiDecode("caf\\351"), "café");
    EXPECT_EQ(nonLossyAsciiDecode("\\101\\102"), "AB");
}

TEST(NonLossyAsciiTest, DecodeRefusesMalformedInput) {
    const char* bad[] = {
        "caf\xc3\xa9",          // a byte above 127
        "\\",                   // lone backslash at the end
        "\\x41",                // unknown escape
        "\\u12",                // short hex
        "\\u12g4",
        "\\ud83d",              // high surrogate alone
        "\\ud83dx",
        "\\ud83d\\u0041",       // high surrogate then no low one
        "\\ude00",              // low surrogate first
        "\\400",                // octal above one byte
        "\\12",                 // short octal
        "\\19",
    };
    for (const char* text : bad) EXPECT_FALSE(nonLossyAsciiDecode(text).has_value()) << text;
}
