/*
 * Checks text whose attributes live in runs, stretches of bytes that share the same attributes.
 * Edits over a range split runs and equal neighbours join again, while ranges are clamped to the
 * text and widened to whole UTF-8 characters. A TextRange is a start and a length in bytes, not
 * characters, and text that is not valid UTF-8 is repaired on the way in.
 */
#include "platform/graphics/AttributedString.h"

#include <glib.h>
#include <gtest/gtest.h>

#include "tests/support/TestColors.h"

namespace graphics {
namespace {

// Reduces the runs to range and colour, so that one comparison checks the order, the extent and
// the number of runs.
std::vector<std::pair<TextRange, Color>> colorRuns(const AttributedString& s) {
    std::vector<std::pair<TextRange, Color>> out;
    for (const auto& run : s.runs()) out.emplace_back(run.range, run.attributes.color);
    return out;
}

using testsupport::kBlack;
using testsupport::kBlue;
using testsupport::kRed;

TEST(TextAttributedStringTest, RangeEditsSplitAndMergeRuns) {
    AttributedString s("Hello world");
    s.setColor({6, 5}, kRed);
    EXPECT_EQ(colorRuns(s), (std::vector<std::pair<TextRange, Color>>{{{0, 6}, kBlack}, {{6, 5}, kRed}}));
    // The edit falls inside the black run {0, 6} and cuts it in three: two bytes before, two blue
    // ones, and two after, starting at 4.
    s.setColor({2, 2}, kBlue);
    EXPECT_EQ(colorRuns(s), (std::vector<std::pair<TextRange, Color>>{
                                {{0, 2}, kBlack}, {{2, 2}, kBlue}, {{4, 2}, kBlack}, {{6, 5}, kRed}}));
    // Setting everything back joins the runs again.
    s.setColor(s.fullRange(), kBlack);
    EXPECT_EQ(colorRuns(s), (std::vector<std::pair<TextRange, Color>>{{{0, 11}, kBlack}}));
    EXPECT_EQ(s.attributesAt(3).color, kBlack);
}

TEST(TextAttributedStringTest, RangesAreClampedAndKeptOnWholeCharacters) {
    // The text is 8 bytes long, with the accented letter in bytes 1 and 2. {4, 100} is cut to the
    // 4 bytes left, and {2, 1} starts in mid-letter, so it moves back to 1 and covers both bytes.
    struct Case {
        const char* name;
        TextRange range;
        TextRange expected;
    } cases[] = {
        {"past the end", {4, 100}, {4, 4}},
        {"starting past the end", {50, 3}, {0, 0}},
        {"inside the two-byte e-acute", {2, 1}, {1, 2}},
        {"ending inside it", {0, 2}, {0, 3}},
    };
    for (const Case& c : cases) {
        AttributedString s("c\xC3\xA9 test");  // "cé test": é is two bytes
        s.setColor(c.range, kRed);
        std::vector<TextRange> red;
        for (const auto& run : s.runs())
            if (run.attributes.color == kRed) red.push_back(run.range);
        if (c.expected.length == 0)
            EXPECT_TRUE(red.empty()) << c.name;
        else
            EXPECT_EQ(red, std::vector<TextRange>{c.expected}) << c.name;
    }
}

TEST(TextAttributedStringTest, InvalidUtf8IsReplacedNotKept) {
    AttributedString s(std::string("ab\xFF\xFE" "cd"));
    EXPECT_TRUE(g_utf8_validate(s.text().data(), static_cast<gssize>(s.length()), nullptr));
    EXPECT_NE(s.text().find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_EQ(s.text().substr(0, 2), "ab");
    // A lone lead byte is broken text as well, so append() has to repair it just like the
    // constructor. The replacement character takes three bytes, so the length grows by more than
    // was passed in.
    s.append(std::string("\xC3"), {});
    EXPECT_EQ(s.text().substr(s.length() - 3), "\xEF\xBF\xBD");
}

TEST(TextAttributedStringTest, LinksFirstOccurrenceAndScaledFonts) {
    AttributedString s("Edited with @velta and #velta", TextAttributes(Font("ArialMT", 10)));
    std::optional<TextRange> tag = s.find("#velta");
    ASSERT_TRUE(tag);
    EXPECT_EQ(*tag, (TextRange{23, 6}));
    s.setLink(*s.find("@velta"), "tag2://");
    s.setLink(*tag, "tag1://");
    s.setFont(*tag, Font("Arial-BoldMT", 14));
    auto links = s.links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], std::make_pair(TextRange{12, 6}, std::string("tag2://")));
    EXPECT_EQ(links[1], std::make_pair(TextRange{23, 6}, std::string("tag1://")));
    EXPECT_FALSE(s.find("missing"));

    // Scaling works run by run, 10 to 20 and 14 to 28, and carries the link along. Byte 24 lies
    // inside the tag's range, 23 to 28.
    AttributedString doubled = s.withFontSizesScaled(2);
    EXPECT_EQ(doubled.attributesAt(0).font, Font("ArialMT", 20));
    EXPECT_EQ(doubled.attributesAt(24).font, Font("Arial-BoldMT", 28));
    EXPECT_EQ(doubled.attributesAt(24).link, "tag1://");
}

TEST(TextAttributedStringTest, EmptyTextKeepsItsAttributes) {
    AttributedString s("", TextAttributes(Font("Courier", 30)));
    // Empty text still has one run, of length zero, that holds its attributes; setColor() over the
    // empty range must reach it.
    ASSERT_EQ(s.runs().size(), 1u);
    s.setColor(s.fullRange(), kRed);
    EXPECT_EQ(s.attributesAt(0).color, kRed);
    s.append("x", TextAttributes(Font("ArialMT", 12)));
    // The first text appended replaces the empty run instead of following it, so the new font
    // applies from byte 0.
    ASSERT_EQ(s.runs().size(), 1u);
    EXPECT_EQ(s.attributesAt(0).font.name(), "ArialMT");
}

}  // namespace
}  // namespace graphics
