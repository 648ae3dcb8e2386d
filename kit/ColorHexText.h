#pragma once
// The colour picker's hexadecimal text.
//
// hexStringForColor: red, green and blue (each clamped to 0...1) times 255,
// truncated, as "%02X%02X%02X": six upper-case digits, no "#" (pure red
// gives "FF0000").
//
// colorFromHexText reads text the way a hexadecimal number scanner does:
// white space at the start is skipped, an optional "0x"/"0X" prefix is
// accepted, then as many hexadecimal digits (either case) as follow are
// read; a value beyond 32 bits reads as 0xFFFFFFFF, text without a digit
// at the start reads as 0. The colour is red = bits 16-23, green = bits
// 8-15, blue = bits 0-7, each / 255, alpha 1 ("ff8000" is orange, "12" the
// dark blue 0x000012). Any "#" must be removed by the caller first.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/Color.h"

namespace velta {

std::string hexStringForColor(const graphics::Color& color);
uint32_t scanHexValue(std::string_view text);
graphics::Color colorFromHexText(std::string_view text);
// The text without any "#".
std::string withoutHashes(std::string_view text);

}  // namespace velta
