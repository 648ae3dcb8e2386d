/*
 * Checks the text forms of points, sizes, rectangles and affine transforms in both directions.
 * Writing must keep enough digits for reading to give back the very same doubles. Reading is
 * lenient: it accepts loose spacing and fills in zero for numbers that are missing.
 */
#include "platform/foundation/GeometryStrings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace foundation;

TEST(GeometryStringsTest, WritesTheTextFormsAndReadsThemBackExactly) {
    struct Case {
        Rect rect;
        const char* text;
    };
    // Numbers take the short form that still reads back exactly: 0.1 stays "0.1", while a third
    // needs sixteen digits.
    const Case cases[] = {
        {{0, 0, 0, 0}, "{{0, 0}, {0, 0}}"},
        {{1, 2, 3, 4}, "{{1, 2}, {3, 4}}"},
        {{-10.5, 0.1, 1e21, 1.0 / 3}, "{{-10.5, 0.1}, {1e+21, 0.3333333333333333}}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringFromRect(c.rect), c.text);
        EXPECT_EQ(rectFromString(c.text), c.rect) << c.text;
    }
    EXPECT_EQ(stringFromPoint({3, -4.25}), "{3, -4.25}");
    EXPECT_EQ(stringFromSize({640, 480}), "{640, 480}");
    EXPECT_EQ(stringFromAffineTransform(AffineTransform::identity()), "[1, 0, 0, 1, 0, 0]");

    // Rotation and scaling give entries with long fractions, so exact equality after reading shows
    // that no digits were lost.
    AffineTransform t = AffineTransform::rotation(0.3).scaled(1.7, 0.2).translated(12.5, -3);
    EXPECT_EQ(affineTransformFromString(stringFromAffineTransform(t)), t);
}

TEST(GeometryStringsTest, ReadsLenientlyWithMissingNumbersAsZero) {
    EXPECT_EQ(rectFromString(""), Rect());
    EXPECT_EQ(rectFromString("garbage"), Rect());
    EXPECT_EQ(rectFromString("{{5, 6}}"), Rect(5, 6, 0, 0));
    EXPECT_EQ(rectFromString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    EXPECT_EQ(pointFromString("  {+7 ,  -.5}"), (Point{7, -0.5}));
    EXPECT_EQ(sizeFromString("{12}"), (Size{12, 0}));
    // A missing transform is the zero matrix, not the identity.
    EXPECT_EQ(affineTransformFromString(""), (AffineTransform{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(affineTransformFromString("[2, 0, 0, 2]"), (AffineTransform{2, 0, 0, 2, 0, 0}));
    // Non-finite values are neither written nor read.
    EXPECT_EQ(stringFromPoint({std::numeric_limits<double>::infinity(), NAN}), "{0, 0}");
    // 1e999 is too large for a double and is read as 0; the number after it still counts.
    EXPECT_EQ(pointFromString("{1e999, 2}"), (Point{0, 2}));
}
