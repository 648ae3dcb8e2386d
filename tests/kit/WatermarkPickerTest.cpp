// The watermark picker's arithmetic: where a watermark lies on what
// carries it.

#include <gtest/gtest.h>

#include <optional>

#include "kit/WatermarkPicker.h"

namespace velta {
namespace {

using foundation::Rect;
using foundation::Size;

TEST(WatermarkPickerTest, AWatermarkLiesInTheBottomRightCornerNoWiderThanHalf) {
    struct Case {
        const char* what;
        Size area, picture;
        std::optional<double> height;
        Rect expected;
    };
    // The frame stays 8 points off the right and bottom edges: 300 - 72 - 8 = 220, 200 - 40 - 8 =
    // 152. A fixed height of 30 scales 72 x 40 to a width of 54; 100 x 40 would give 75, which is
    // cut to half of 100 while the height stays.
    const Case cases[] = {
        {"its own size", {300, 200}, {72, 40}, std::nullopt, {220, 152, 72, 40}},
        {"wider than half: shrunk, keeping its shape", {100, 200}, {100, 40}, std::nullopt, {42, 172, 50, 20}},
        {"a fixed height, the width following", {300, 200}, {72, 40}, 30, {300 - 54 - 8, 162, 54, 30}},
        {"a fixed height wider than half: only the width gives way", {100, 200}, {100, 40}, 30, {42, 162, 50, 30}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WatermarkPicker::cornerFrame(c.area, c.picture, c.height), c.expected) << c.what;
}

}  // namespace
}  // namespace velta
