/*
 * Pins down the two text forms of a colour: space-separated components, which are printed and
 * parsed, and hex, which is parsed. Components are compared exactly, without tolerance. Bad
 * component text gives no value, while bad hex gives an invalid result and a log line.
 */
#include "platform/foundation/ColorStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Log.h"

using namespace foundation;

TEST(ColorStringsTest, ComponentsStringPrintsShortestAndReadsBack) {
    struct Case {
        ColorComponents color;
        const char* text;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, "1 0 0 1"},
        {{0.5, 0.25, 0.125, 0.75}, "0.5 0.25 0.125 0.75"},
        {{0.1, 0.2, 0.3, 1}, "0.1 0.2 0.3 1"},
        {{1.0 / 3, 0, 0, 1}, "0.3333333333333333 0 0 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colorComponentsString(c.color), c.text);
        auto back = parseColorComponentsString(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, c.color) << c.text;  // exact: no digits lost
    }
}

TEST(ColorStringsTest, ComponentsStringShapes) {
    EXPECT_EQ(parseColorComponentsString("[0.5 0.7 0.3 1.0]"), (ColorComponents{0.5, 0.7, 0.3, 1}));
    // With three numbers the alpha becomes 1, and runs of spaces or tabs count as one separator.
    EXPECT_EQ(parseColorComponentsString("  0.5\t0.7  0.3 "), (ColorComponents{0.5, 0.7, 0.3, 1}));
    for (const char* bad : {"", "[]", "1 0", "1 0 0 1 1", "1 0 zero 1", "[1 0 0 1", "1,0,0,1", "1 0 0 1x",
                            " 1e161121 1e161 1e12"})  // the last would read as infinity
        EXPECT_FALSE(parseColorComponentsString(bad).has_value()) << bad;
}

// Short forms double each digit: in "#8F00" the alpha digit 8 becomes 0x88 = 136, and 136 / 255
// equals 8 / 15. Without alpha digits the colour is opaque.
TEST(ColorStringsTest, HexColorTable) {
    struct Case {
        const char* text;
        ColorComponents color;
    };
    const Case cases[] = {
        {"#FFF", {1, 1, 1, 1}},
        {"f00", {1, 0, 0, 1}},
        {"#8F00", {1, 0, 0, 8 / 15.0}},             // ARGB
        {"#FF8000", {1, 128 / 255.0, 0, 1}},
        {"80ff8000", {1, 128 / 255.0, 0, 128 / 255.0}},  // AARRGGBB
        {"#00000000", {0, 0, 0, 0}},
        {"#aBcDeF", {0xAB / 255.0, 0xCD / 255.0, 0xEF / 255.0, 1}},
    };
    for (const auto& c : cases) {
        auto result = parseHexColor(c.text);
        EXPECT_TRUE(result.valid) << c.text;
        EXPECT_EQ(result.color, c.color) << c.text;
    }
}

TEST(ColorStringsTest, BadHexIsReportedAndLogged) {
    std::vector<std::string> logged;
    // The sink writes to a local vector by reference, so the old sink must be back before the test
    // ends. The loop uses only EXPECT, which can't leave early and skip that.
    auto old = setLogSink([&](std::string_view l) { logged.emplace_back(l); });
    const std::vector<std::string> bad = {"", "#", "#F", "FF", "#12345", "1234567", "#123456789", "##FFF",
                                          "GGG", "#12 456", "#FFFFFFF0x"};
    for (const auto& text : bad) {
        auto result = parseHexColor(text);
        EXPECT_FALSE(result.valid) << text;
        // The same colour as a valid "#00000000", so only the valid flag tells the two apart.
        EXPECT_EQ(result.color, (ColorComponents{0, 0, 0, 0})) << text;
    }
    setLogSink(old);
    // Exactly one line per bad text; the assertion also keeps front() off an empty vector.
    ASSERT_EQ(logged.size(), bad.size());
    EXPECT_EQ(logged.front(), "Invalid color value");
}
