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
    EXPECT_FALSE(regexMatchesWhole("(", "("));
    EXPECT_FALSE(regexContains("[", "["));
    EXPECT_TRUE(regexFindAll("a", "a{2,1}").empty());
    EXPECT_EQ(regexReplace("keep me", "(unclosed", "x"), "keep me");
    setLogSink(old);
    EXPECT_EQ(logged.size(), 4u);
}
