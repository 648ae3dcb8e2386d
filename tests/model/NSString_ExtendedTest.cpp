/*
 * Checks the text helpers for URL encoding, email and password checks, and the escaping of emoji
 * to ASCII and back. Each test runs tables of input and expected result, with the text or a label
 * printed on failure. Input is UTF-8, but lengths and escapes are counted in UTF-16 units, which
 * is why one emoji counts as two. Text that cannot be encoded or decoded gives an empty optional
 * rather than a partial result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/NSString_Extended.h"

namespace velta {
namespace {

TEST(NSString_ExtendedTest, UrlEncodingKeepsUnreservedMarksAndEncodesEveryOtherByte) {
    // A space becomes "+", so a real "+" has to become %2B to stay distinct. Other characters are
    // encoded byte by byte in upper-case hex: é is the two bytes C3 A9 and gives %C3%A9.
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "a+b"},
        {"Tom & Jerry", "Tom+%26+Jerry"},
        {"é", "%C3%A9"},
        {"-._~", "-._~"},
        {"AZaz09", "AZaz09"},
        {"a+b=c/d?e#f%", "a%2Bb%3Dc%2Fd%3Fe%23f%25"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(NSString_Extended::urlencode(text), expected) << text;
}

TEST(NSString_ExtendedTest, EmailCheckWantsADottedDomainWithALetterTopLevelOfTwoOrMore) {
    const std::pair<const char*, bool> cases[] = {
        {"name@example.com", true},
        {"first.last+tag@mail.example.co.uk", true},
        {"x@sub-domain.example.org", true},
        {"name@example.c", false},   // one-letter top level
        {"name@localhost", false},   // no dot after "@"
        {"@example.com", false},     // nothing before "@"
        {"name@example.c0m", false},  // digits in the top level
        {"name@exa mple.com", false},
        {"name@example.com ", false},  // the whole text must match
        {"", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(NSString_Extended::isValidEmail(text), valid) << text;
}

TEST(NSString_ExtendedTest, PasswordCheckCountsUtf16Units) {
    // The minimum is 8 units. In the last row the literal is split before "a", because a hex
    // escape would otherwise take the letter as one more digit.
    const std::pair<const char*, bool> cases[] = {
        {"1234567", false},
        {"12345678", true},
        {"éééééééé", true},                       // 8 characters, 16 bytes
        {"ééééééé", false},                       // 7 characters, 14 bytes
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true},  // 4 emoji: 8 units
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "a", false},             // 7 units
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(NSString_Extended::isValidPassword(text), valid) << text;
}

TEST(NSString_ExtendedTest, EmojiEscapingTrimsAndRoundTrips) {
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give d83d and its lower ten,
    // 0x200, give de00.
    EXPECT_EQ(NSString_Extended::emojiEncode("  \tHi \xF0\x9F\x98\x80 \t "), "Hi \\ud83d\\ude00");
    // The backslash is doubled so that decoding can tell it from the start of an escape.
    EXPECT_EQ(NSString_Extended::emojiEncode("a\\b"), "a\\\\b");
    EXPECT_EQ(NSString_Extended::emojiEncode("\nline\n"), "\nline\n") << "line breaks are not trimmed";
    EXPECT_EQ(NSString_Extended::emojiEncode("   "), "");
    // Every space separator is trimmed at both ends, none inside.
    struct Trim {
        const char* what;
        std::string text, expected;
    };
    const Trim trims[] = {
        {"no-break space", "\u00A0hi\u00A0", "hi"},
        {"ideographic space", "\u3000hi\u3000", "hi"},
        {"em and thin spaces", "\u2003\u2009hi\u200A", "hi"},
        {"narrow no-break and math spaces", "\u202Fhi\u205F", "hi"},
        {"ogham space mark", "\u1680hi", "hi"},
        {"inner spaces stay", "\u00A0h\u00A0i\u3000", "h\\u00a0i"},
        {"line and paragraph separators stay", "\u2028hi\u2029", "\\u2028hi\\u2029"},
        {"only separators", "\u00A0\u3000\t ", ""},
    };
    for (const auto& t : trims) EXPECT_EQ(NSString_Extended::emojiEncode(t.text), t.expected) << t.what;
    EXPECT_EQ(NSString_Extended::emojiEncode("\xFF bad"), std::nullopt) << "not UTF-8";
    for (const char* text : {"Party \xF0\x9F\x8E\x89 time", "caf\xC3\xA9", "plain", "back\\slash"}) {
        auto encoded = NSString_Extended::emojiEncode(text);
        ASSERT_TRUE(encoded) << text;
        EXPECT_EQ(NSString_Extended::emojiDecode(*encoded), text);
    }
    // Encoded text is pure ASCII, so decoding refuses raw UTF-8 instead of passing it through.
    EXPECT_EQ(NSString_Extended::emojiDecode("caf\xC3\xA9"), std::nullopt) << "bytes above 127";
    EXPECT_EQ(NSString_Extended::emojiDecode("\\ud83d"), std::nullopt) << "a lone surrogate";
}

}  // namespace
}  // namespace velta
