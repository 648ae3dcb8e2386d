/*
 * Turns small synthetic pictures into character art and checks both the text grid and the drawn
 * picture: glyph choice, size, blank dark cells and glyph colour.
 */
#include <gtest/gtest.h>

#include "platform/imaging/CharacterArtConverter.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;
using graphics::Color;

namespace {

TEST(CharacterArtConverter, PicksGlyphsByLuminance) {
    // Four vertical bands from black to white.
    auto bands = pictureOf(80, 20, [](int x, int) { return Color::white(x / 20 / 3.0); });
    CharacterArtConverter art;
    // Integer division in the picture gives bands 0 to 3 with luminances 0, 1/3, 2/3 and 1; at 20
    // pixels a band, each of the 4 columns covers a single one.
    auto grid = art.characterGrid(*bands, 4, 2);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0], " -*@");  // glyphs 0, 3, 6 and 9 of the ten
    art.reverseLuminance = true;
    EXPECT_EQ(art.characterGrid(*bands, 4, 2)[1], "@*- ");
}

TEST(CharacterArtConverter, DrawsColouredGlyphsOnTheBackground) {
    auto picture = pictureOf(300, 200, [](int x, int) { return x < 150 ? Color::black() : Color::rgba(1, 0.2, 0.2); });
    CharacterArtConverter art;
    auto out = art.convert(*picture);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth(), 300);
    EXPECT_EQ(out->pixelHeight(), 200);
    auto [cw, ch] = art.cellSize(1);
    EXPECT_GT(cw, 3);
    EXPECT_GT(ch, 8);
    int inkLeft = 0, inkRight = 0, reddish = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            // Columns 140 to 160 count for neither side, because a glyph cell may straddle the
            // colour change at 150.
            Color c = out->colorAt(x, y);
            bool ink = c.r + c.g + c.b > 0.1;
            (x < 140 ? inkLeft : inkRight) += ink && (x < 140 || x > 160);
            reddish += ink && x > 160 && c.r > 2 * c.g;
        }
    EXPECT_EQ(inkLeft, 0) << "dark cells are blank";
    EXPECT_GT(inkRight, 1000);
    EXPECT_GT(reddish, inkRight * 9 / 10) << "glyphs take the cell's colour";
}

}  // namespace
