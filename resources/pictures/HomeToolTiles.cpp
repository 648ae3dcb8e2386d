// The more-tools screen's tile pictures ("nhCamera" ... "nhAdd Music"): a
// coloured card, a lighter band across it, and the tool's sign in white,
// centred (the tile's title sits under the picture).

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {
namespace hometiles {  // inside the folder's unity batches, apart from the other groups' painters

using graphics::Context;
using foundation::Point;
using foundation::Size;

constexpr Size kTileSize{120, 120};

// The card, then the context set for a 24-unit sign in white over its middle.
void card(Context& c, Size s, uint32_t colour) {
    c.setFillColor(hex(colour));
    c.fillRect({0, 0, s.width, s.height});
    c.setFillColor(graphics::Color::rgba(1, 1, 1, 0.14));
    c.fillPath(polyline({{0, s.height * 0.55}, {s.width, s.height * 0.2}, {s.width, s.height * 0.5}, {0, s.height}},
                        true));
    const double side = std::min(s.width, s.height) * 0.5;
    c.translate((s.width - side) / 2, (s.height - side) / 2);
    beginIcon(c, {side, side}, 1.7);
    c.setStrokeColor(graphics::Color::whiteColor());
    c.setFillColor(graphics::Color::whiteColor());
}

void camera(Context& c, Size s, int) {
    card(c, s, 0x5b5fc7);
    roundedBox(c, {3, 7, 18, 13}, 3, false);
    stroke(c, {{8, 7}, {9.5, 4}, {14.5, 4}, {16, 7}});
    ring(c, {12, 13.5}, 3.6);
}

void squareFit(Context& c, Size s, int) {
    card(c, s, 0x2f80ed);
    stroke(c, {{6, 2}, {6, 18}, {22, 18}});
    stroke(c, {{2, 6}, {18, 6}, {18, 22}});
}

void freestyle(Context& c, Size s, int) {
    card(c, s, 0xf2994a);
    roundedBox(c, {3, 4, 11, 9}, 1.5, false);
    roundedBox(c, {10, 11, 11, 9}, 1.5, false);
    disc(c, {17, 6}, 2.2);
}

void bgRemove(Context& c, Size s, int) {
    card(c, s, 0x27ae60);
    ring(c, {12, 8.5}, 3.5);
    stroke(c, {{5, 21}, {5.5, 17}, {9, 14.5}, {15, 14.5}, {18.5, 17}, {19, 21}});
    for (double x : {2.0, 7.0, 12.0, 17.0, 22.0}) disc(c, {x, 2.5}, 0.8);
}

void slideShow(Context& c, Size s, int) {
    card(c, s, 0xeb5757);
    roundedBox(c, {2, 4, 20, 14}, 2, false);
    fill(c, {{10, 8}, {15.5, 11}, {10, 14}});
    stroke(c, {{6, 21}, {18, 21}});
}

void grids(Context& c, Size s, int) {
    card(c, s, 0x9b51e0);
    roundedBox(c, {3, 3, 18, 18}, 2, false);
    stroke(c, {{9, 3}, {9, 21}});
    stroke(c, {{15, 3}, {15, 21}});
    stroke(c, {{3, 9}, {21, 9}});
    stroke(c, {{3, 15}, {21, 15}});
}

void retouch(Context& c, Size s, int) {
    card(c, s, 0xd6589c);
    fill(c, {{12, 2}, {14, 10}, {22, 12}, {14, 14}, {12, 22}, {10, 14}, {2, 12}, {10, 10}});
    disc(c, {19.5, 4.5}, 1.5);
}

void mirror(Context& c, Size s, int) {
    card(c, s, 0x219ebc);
    for (double y = 2; y < 22; y += 4) stroke(c, {{12, y}, {12, y + 2}});
    fill(c, {{9, 5}, {9, 19}, {2, 19}});
    stroke(c, {{15, 5}, {15, 19}, {22, 19}}, true);
}

void cutout(Context& c, Size s, int) {
    card(c, s, 0xf2c94c);
    ring(c, {6.5, 17.5}, 3);
    ring(c, {17.5, 17.5}, 3);
    stroke(c, {{8.5, 15}, {19, 3}});
    stroke(c, {{15.5, 15}, {5, 3}});
}

void multiEdit(Context& c, Size s, int) {
    card(c, s, 0x56ccf2);
    roundedBox(c, {7, 2, 15, 12}, 2, false);
    stroke(c, {{4.5, 5.5}, {4.5, 16.5}, {17.5, 16.5}});
    stroke(c, {{2, 9}, {2, 21}, {15, 21}});
}

void scheduler(Context& c, Size s, int) {
    card(c, s, 0x6fcf97);
    roundedBox(c, {3, 5, 18, 16}, 2, false);
    stroke(c, {{3, 10}, {21, 10}});
    stroke(c, {{8, 2.5}, {8, 7}});
    stroke(c, {{16, 2.5}, {16, 7}});
    for (double x : {8.0, 12.0, 16.0})
        for (double y : {13.5, 17.5}) disc(c, {x, y}, 1);
}

void pattern(Context& c, Size s, int) {
    card(c, s, 0xbb6bd9);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Point o{5 + 7.0 * col, 5 + 7.0 * row};
            if ((row + col) % 2 == 0) disc(c, o, 2.6);
            else ring(c, o, 2.2);
        }
}

void filmStrip(Context& c) {
    roundedBox(c, {2, 5, 20, 14}, 2, false);
    for (double x : {5.0, 9.0, 13.0, 17.0}) {
        disc(c, {x + 1, 7.5}, 0.7);
        disc(c, {x + 1, 16.5}, 0.7);
    }
}

void trim(Context& c, Size s, int) {
    card(c, s, 0xdd1d5b);
    filmStrip(c);
    stroke(c, {{8, 10}, {6.5, 12}, {8, 14}});
    stroke(c, {{16, 10}, {17.5, 12}, {16, 14}});
}

void crop(Context& c, Size s, int) {
    card(c, s, 0xc2185b);
    stroke(c, {{6, 2}, {6, 18}, {22, 18}});
    stroke(c, {{2, 6}, {18, 6}, {18, 22}});
    stroke(c, {{10, 14}, {14, 10}});
}

void speed(Context& c, Size s, int) {
    card(c, s, 0xad1457);
    graphics::Path gauge;
    gauge.addArc({12, 15}, 9, M_PI, 2 * M_PI, false);
    c.strokePath(gauge);
    stroke(c, {{12, 15}, {17, 9}});
    disc(c, {12, 15}, 1.8);
}

void addMusic(Context& c, Size s, int) {
    card(c, s, 0x880e4f);
    stroke(c, {{9, 17}, {9, 4}, {19, 2}, {19, 15}});
    disc(c, {6.5, 17.5}, 2.7);
    disc(c, {16.5, 15.5}, 2.7);
}

std::vector<PictureSpec> homeToolTiles() {
    return {
        {"nhCamera", kTileSize, camera},        {"nhEdit Crop", kTileSize, squareFit},
        {"nhFreestyle", kTileSize, freestyle},  {"nhBgErase", kTileSize, bgRemove},
        {"nhSlideShow", kTileSize, slideShow},  {"nhGridsTool", kTileSize, grids},
        {"nhRetouch", kTileSize, retouch},      {"nhMirror", kTileSize, mirror},
        {"nhCutout", kTileSize, cutout},        {"nhMultiEdit", kTileSize, multiEdit},
        {"nhScheduler", kTileSize, scheduler},  {"nhPattern", kTileSize, pattern},
        {"nhTrim", kTileSize, trim},            {"nhCrop", kTileSize, crop},
        {"nhSpeed", kTileSize, speed},          {"nhAdd Music", kTileSize, addMusic},
    };
}

}  // namespace hometiles

const PictureGroup registeredHomeToolTiles(hometiles::homeToolTiles);

}  // namespace

}  // namespace pictures
