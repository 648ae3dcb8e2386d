/*
 * Runs the regex helpers for whole matches, searches, find-all and replacement over ordinary text,
 * broken patterns, very long input and non-ASCII characters. Failures are reported through the log
 * and not to the caller, so the tests that expect one install a log sink, collect its lines and
 * count them.
 */
#include "platform/foundation/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Log.h"

using namespace foundation;

TEST(RegexTest, WholeMatchVersusSearch) {
    const char* email = ".+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2}[A-Za-z]*";
    struct Case {
        const char* text;
        bool whole;
    };
    // The domain needs a dot and a last label of two letters or more, so "example.c" and
    // "localhost" fail. Trailing text fails because the whole string has to match.
    const Case cases[] = {
        {"ann@mail.example.com", true},
        {"ann@example.org", true},
        {"ann@example.c", false},
        {"ann@localhost", false},
        {"ann@example.com trailing!", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(regexMatchesWhole(c.text, email), c.whole) << c.text;
    EXPECT_TRUE(regexContains("say ann@example.com now", "[a-z]+@[a-z]+\\.com"));
    EXPECT_FALSE(regexContains("nothing here", "\\d"));
}

TEST(RegexTest, FindAllAndReplace) {
    EXPECT_EQ(regexFindAll("a1b22c333", "\\d+"), (std::vector<std::string>{"1", "22", "333"}));
    EXPECT_TRUE(regexFindAll("abc", "\\d").empty());
    EXPECT_EQ(regexReplace("2024-02-29", "(\\d+)-(\\d+)-(\\d+)", "$3/$2/$1"), "29/02/2024");
    EXPECT_EQ(regexReplace("Full_GIF.gif", "_GIF", ""), "Full.gif");
}

TEST(RegexTest, BadPatternMatchesNothingAndIsLogged) {
    std::vector<std::string> logged;
    auto old = setLogSink([&](std::string_view l) { logged.emplace_back(l); });
    // Text and pattern are equal here, so falling back to a plain comparison would wrongly return
    // true.
    EXPECT_FALSE(regexMatchesWhole("(", "("));
    EXPECT_FALSE(regexContains("[", "["));
    EXPECT_TRUE(regexFindAll("a", "a{2,1}").empty());
    EXPECT_EQ(regexReplace("keep me", "(unclosed", "x"), "keep me");
    // The sink writes into a local vector, so it has to go before that vector does.
    setLogSink(old);
    EXPECT_EQ(logged.size(), 4u);
}

TEST(RegexTest, LongAndHostileInputNeitherCrashesNorHangs) {
    const char* email = ".+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2}[A-Za-z]*";
    std::string longAddress = std::string(1'000'000, 'a') + "@example.com";
    EXPECT_TRUE(regexMatchesWhole(longAddress, email));
    EXPECT_EQ(regexFindAll(std::string(100'000, 'x'), "x").size(), 100'000u);

    std::vector<std::string> logged;
    auto old = setLogSink([&](std::string_view l) { logged.emplace_back(l); });
    // Nested repetition on a near miss: exponential work, stopped by the limit.
    bool matched = regexMatchesWhole(std::string(40, 'a') + "b", "(a+)+$");
    // Restored ahead of the ASSERT below, which leaves the test at once when it fails.
    setLogSink(old);
    EXPECT_FALSE(matched);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("gave up"), std::string::npos);
}

TEST(RegexTest, WorksOnCharactersNotBytes) {
    EXPECT_TRUE(regexMatchesWhole("é", "."));
    EXPECT_TRUE(regexMatchesWhole("😀", "^.$"));
    // Three characters give four empty positions, ends included; counting the seven UTF-8 bytes
    // would give eight.
    EXPECT_EQ(regexFindAll("aé😀", "(?:)").size(), 4u);  // empty matches between characters
    EXPECT_EQ(regexReplace("a1b2", "\\d", "<$0>"), "a<1>b<2>");
    // A doubled dollar sign stands for a literal one, where "$0" above inserts the match.
    EXPECT_EQ(regexReplace("cost", "cost", "$$5"), "$5");
    EXPECT_FALSE(regexContains("bad \xff byte", "é"));
    EXPECT_TRUE(regexContains("bad \xff byte", "byte"));
}
