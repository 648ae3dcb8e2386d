// The colour picker's hexadecimal text: colours written as six digits
// (truncated, clamped) and text read as a hexadecimal number scanner does.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/ColorHexText.h"

namespace velta {
namespace {

TEST(ColorHexTextTest, ColoursAreWrittenAsSixTruncatedUpperCaseDigits) {
    const std::pair<graphics::Color, const char*> cases[] = {
        {graphics::Color::rgba(1, 0, 0), "FF0000"},
        {graphics::Color::rgba(0, 1, 0), "00FF00"},
        {graphics::Color::rgba(0.5, 0.999, 0.0039), "7FFE00"},  // truncated, not rounded
        {graphics::Color::rgba(1.5, -0.2, 0.2), "FF0033"},      // out-of-range components clamp
        {graphics::Color::rgba(std::numeric_limits<double>::quiet_NaN(), 0, 1), "0000FF"},
        {graphics::Color::rgba(1, 1, 1, 0), "FFFFFF"},  // alpha plays no part
    };
    for (const auto& [color, text] : cases) EXPECT_EQ(hexStringForColor(color), text);
}

TEST(ColorHexTextTest, TextIsReadAsAHexadecimalNumberScannerReadsIt) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"00FF00", 0x00FF00},  {"ff8000", 0xFF8000},    {"ABC", 0xABC},         {"12", 0x12},
        {"  0x1a", 0x1A},      {"0X00ff00", 0x00FF00},  {"12zz34", 0x12},       {"zz", 0},
        {"", 0},               {"0x", 0},               {"FFFFFFFFF", 0xFFFFFFFF}, {"123456789ABCDEF", 0xFFFFFFFF},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(scanHexValue(text), value) << '"' << text << '"';
}

TEST(ColorHexTextTest, TheValuesLowThreeBytesAreRedGreenBlue) {
    auto orange = colorFromHexText("ff8000");
    EXPECT_DOUBLE_EQ(orange.r, 1);
    EXPECT_DOUBLE_EQ(orange.g, 128 / 255.0);
    EXPECT_DOUBLE_EQ(orange.b, 0);
    EXPECT_DOUBLE_EQ(orange.a, 1);
    // Beyond 24 bits the top byte is dropped: white.
    auto overflow = colorFromHexText("FFFFFFFFFF");
    EXPECT_DOUBLE_EQ(overflow.r + overflow.g + overflow.b, 3);
    EXPECT_EQ(withoutHashes("#00#FF00#"), "00FF00");
}

}  // namespace
}  // namespace velta
