/*
 * Checks the height stretch first as arithmetic on row counts, then on real pixels. A table feeds
 * a picture height, a band and a slider value to the row calculation, with bands outside the
 * picture, values that are not numbers and an empty picture among them. A picture of three
 * coloured stripes then goes through the stretch itself, where the colours tell which source rows
 * ended up where. In both, the band is a top and a height as fractions of the picture, and it
 * grows by 1 plus the value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editors/photo/HeightStretch.h"

namespace velta {
namespace {

struct RowsCase {
    std::string name;
    int height;
    HeightStretch::Band band;
    double value;
    // In the order top, band, bottom, stretched. The first three add up to the picture's height;
    // stretched is what the band's rows become.
    HeightStretch::Rows expected;
};

TEST(HeightStretch, RowsKeepTheBandInsideThePictureAndNeverShrinkIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The two ends differ: a top of 0.7 with height 0.6 loses what passes the bottom and keeps 30
    // rows, but a top of -0.2 is moved to 0 and keeps its full 50.
    const std::vector<RowsCase> cases = {
        {"start band, unstretched", 100, {0.25, 0.5}, 0, {25, 50, 25, 50}},
        {"start band, half again", 100, {0.25, 0.5}, 0.5, {25, 50, 25, 75}},
        {"ceil of fractional rows", 99, {0.25, 0.5}, 0.1, {25, 50, 24, 55}},
        {"band past the bottom is cut at it", 100, {0.7, 0.6}, 0, {70, 30, 0, 30}},
        {"band above the top starts at it", 100, {-0.2, 0.5}, 0, {0, 50, 50, 50}},
        {"top below the picture", 100, {1.4, 0.3}, 1, {100, 0, 0, 0}},
        {"negative factor stretches nothing", 100, {0.25, 0.5}, -3, {25, 50, 25, 50}},
        {"squeeze is held at factor 1", 100, {0.25, 0.5}, -0.4, {25, 50, 25, 50}},
        {"not a number", 100, {nan, nan}, nan, {0, 0, 100, 0}},
        {"empty picture", 0, {0.25, 0.5}, 1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto r = HeightStretch::rows(c.height, c.band, c.value);
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.band, c.expected.band) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(r.stretched, c.expected.stretched) << c.name;
        EXPECT_GE(r.bottom, 0) << c.name;
    }
}

// Three horizontal stripes: red rows 0..24, green 25..74, blue 75..99.
graphics::ImagePtr stripes() {
    auto picture = graphics::Image::create(40, 100);
    for (int y = 0; y < 100; ++y) {
        const uint32_t colour = y < 25 ? 0xFFFF0000u : y < 75 ? 0xFF00FF00u : 0xFF0000FFu;
        for (int x = 0; x < 40; ++x) picture->row(y)[x] = colour;
    }
    picture->markDirty();
    return picture;
}

TEST(HeightStretch, StretchesTheBandAndKeepsThePartsAboveAndBelow) {
    const auto picture = stripes();
    // The band is exactly the green stripe; doubled it takes 100 rows.
    auto out = HeightStretch::stretched(picture, {0.25, 0.5}, 1.0);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth(), 40);
    ASSERT_EQ(out->pixelHeight(), 150);
    // The seams of the result lie at rows 25 and 125; the samples stay a few rows clear of them,
    // where scaling may mix two colours.
    for (const auto& [y, colour] : std::vector<std::pair<int, uint32_t>>{
             {0, 0xFFFF0000u}, {23, 0xFFFF0000u}, {27, 0xFF00FF00u}, {100, 0xFF00FF00u},
             {122, 0xFF00FF00u}, {127, 0xFF0000FFu}, {149, 0xFF0000FFu}})
        EXPECT_EQ(out->row(y)[20], colour) << "row " << y;

    // Unstretched: the same pixels; the input is never changed.
    auto same = HeightStretch::stretched(picture, {0.25, 0.5}, 0);
    ASSERT_TRUE(same);
    ASSERT_EQ(same->pixelHeight(), 100);
    for (int y : {0, 24, 25, 74, 75, 99}) EXPECT_EQ(same->row(y)[5], picture->row(y)[5]) << y;
    EXPECT_EQ(picture->pixelHeight(), 100);

    // A band reaching past the bottom is cut there: nothing is lost or read
    // outside the picture.
    auto cut = HeightStretch::stretched(picture, {0.75, 0.5}, 1.0);
    ASSERT_TRUE(cut);
    // The band is cut to the 25 blue rows, which double to 50 below the 75 untouched ones: 125.
    EXPECT_EQ(cut->pixelHeight(), 125);
    EXPECT_EQ(cut->row(124)[0], 0xFF0000FFu);
    EXPECT_EQ(cut->row(70)[0], 0xFF00FF00u);
    EXPECT_FALSE(HeightStretch::stretched(nullptr, {0.25, 0.5}, 1));
}

}  // namespace
}  // namespace velta
