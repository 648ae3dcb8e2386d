// Pictures of the photo editor's layer panels: the keyboard menu (keyboard,
// font, alignment, colour, shadow, outline, background, favourite), the
// meme strip (top, bottom, delete), the watermark strip's "none" and the
// built-in watermarks "Watermark1" to "Watermark11" (badges in one ink,
// recoloured by the editor; "Watermark12" is the tool icon's mark).

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using foundation::Size;
using graphics::Context;

constexpr Size kLayerIconSize{40, 40};
constexpr Size kMarkSize{72, 40};

// The unnamed int fills the painter signature that the specs take; the picture is the same
// whatever its value.
void keyboard(Context& c, Size s, int) {
    beginIcon(c, s, 1.6);
    roundedBox(c, {2.5, 6, 19, 12}, 2, false);
    for (double x : {6.0, 9.5, 13.0, 16.5}) disc(c, {x, 10}, 0.9);
    stroke(c, {{7, 14.5}, {17, 14.5}});
}

void font(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{5, 19}, {11, 5}, {17, 19}});
    stroke(c, {{7.5, 14}, {14.5, 14}});
    stroke(c, {{17, 12}, {21, 12}});
}

void alignment(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{4, 6}, {20, 6}});
    stroke(c, {{7, 10}, {17, 10}});
    stroke(c, {{4, 14}, {20, 14}});
    stroke(c, {{7, 18}, {17, 18}});
}

void textColour(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{6, 16}, {12, 4}, {18, 16}});
    stroke(c, {{8.5, 11.5}, {15.5, 11.5}});
    roundedBox(c, {4, 18.5, 16, 3}, 1, true);
}

void textShadow(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{5, 6}, {15, 6}});
    stroke(c, {{10, 6}, {10, 17}});
    // The colour changes only after the letter itself is stroked. The same T then follows, moved
    // by 3 units right and down, and being translucent it lets the ink show where the two cross.
    c.setStrokeColor(hex(0x202020, 0.45));
    stroke(c, {{8, 9}, {18, 9}});
    stroke(c, {{13, 9}, {13, 20}});
}

void textOutline(Context& c, Size s, int) {
    beginIcon(c, s, 1.4);
    // The eight corners of a block T; closing the path draws the last edge, from {4, 9} up to {4,
    // 4}.
    stroke(c, {{4, 4}, {20, 4}, {20, 9}, {14.5, 9}, {14.5, 20}, {9.5, 20}, {9.5, 9}, {4, 9}}, true);
}

void textBackground(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 5, 18, 14}, 3, true);
    // White on the filled ink box: the box has to be painted first or it would cover the letter.
    c.setStrokeColor(hex(0xffffff));
    stroke(c, {{8, 9}, {16, 9}});
    stroke(c, {{12, 9}, {12, 16}});
}

void heartIcon(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    graphics::Path path;
    // Runs from the bottom tip up the left side, through the notch at {12, 8} and down the right
    // side back to the tip, so no close is needed. The control points mirror each other about x =
    // 12; move them in pairs to keep the heart even.
    path.moveTo({12, 20});
    path.curveTo({3, 14}, {2, 8}, {7, 5.5});
    path.curveTo({9.5, 4.5}, {11.5, 6}, {12, 8});
    path.curveTo({12.5, 6}, {14.5, 4.5}, {17, 5.5});
    path.curveTo({22, 8}, {21, 14}, {12, 20});
    c.strokePath(path);
}

void topMeme(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 3, 18, 18}, 2, false);
    roundedBox(c, {5.5, 5.5, 13, 3.5}, 1, true);
}

void bottomMeme(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 3, 18, 18}, 2, false);
    roundedBox(c, {5.5, 15, 13, 3.5}, 1, true);
}

void bin(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{4, 6}, {20, 6}});
    stroke(c, {{9, 6}, {9.5, 3.5}, {14.5, 3.5}, {15, 6}});
    stroke(c, {{6, 6}, {7, 20.5}, {17, 20.5}, {18, 6}});
    stroke(c, {{10, 10}, {10, 17}});
    stroke(c, {{14, 10}, {14, 17}});
}

void noneRing(Context& c, Size s, int) {
    beginIcon(c, s, 2);
    ring(c, {12, 12}, 10.5);
    // The ends lie 7.5 units from the centre on both axes, a distance of about 10.6, so the slash
    // just meets the ring of radius 10.5.
    stroke(c, {{4.5, 19.5}, {19.5, 4.5}});
}

// The built-in watermarks: a mark on the left and bars of "writing"
// beside it, each in its own arrangement, drawn on a 24-unit high grid.
void beginMark(Context& c, Size s) {
    // Both axes scale by the height, unlike beginIcon, so rings stay round on a wide picture. At
    // 72 by 40 the grid is 24 units high and 43.2 wide.
    c.scaleBy(s.height / kIconGrid, s.height / kIconGrid);
    c.setFillColor(ink());
    c.setStrokeColor(ink());
    c.setLineWidth(2);
    c.setLineCap(graphics::LineCap::Round);
    c.setLineJoin(graphics::LineJoin::Round);
}

void writing(Context& c, double x, double y, double width, double height) {
    roundedBox(c, {x, y, width, height}, height / 2, true);
}

// Here `variant` counts from 0. The sign repeats every 4 variants and the number of bars every 3,
// so the pair repeats only after 12 and the eleven marks all differ.
void markFor(Context& c, Size s, int variant) {
    beginMark(c, s);
    switch (variant % 4) {
        case 0: ring(c, {9, 12}, 6); break;
        case 1: roundedBox(c, {3, 6, 12, 12}, 3, false); break;
        case 2: stroke(c, {{3, 18}, {9, 5}, {15, 18}}); break;
        default: disc(c, {9, 12}, 6); break;
    }
    double lines = 1 + variant % 3;
    for (int i = 0; i < lines; ++i) {
        double h = 4 - i;
        // The bars are 6 units apart and start higher the more there are: one starts at y = 10,
        // three at 4, 10 and 16. Variant 5 has three bars, 14, 22 and 18 wide. The widest ends at
        // x = 41, inside the 43.2 units of the picture.
        writing(c, 19, 12 - 3 * lines + 6 * i + 1, 22 - 4 * ((variant + i) % 3), h);
    }
    if (variant >= 4) stroke(c, {{19, 21}, {40, 21}});
    // Shows only inside an outlined sign. The filled disc comes at variants 3, 7 and 11, and the
    // numbering stops at 10, so no disc has to carry this ring.
    if (variant >= 8) ring(c, {9, 12}, 2.5);
}

PictureSpec watermarkSpec(int number) {
    // The number is captured by value because the painter outlives this call; names count from 1,
    // variants from 0.
    return {"Watermark" + std::to_string(number), kMarkSize,
            [number](Context& c, Size s, int) { markFor(c, s, number - 1); }};
}

}  // namespace

std::vector<PictureSpec> layerIcons() {
    std::vector<PictureSpec> specs = {
        {"keyboard", kLayerIconSize, keyboard},         {"Font", kLayerIconSize, font},
        {"textAlignment", kLayerIconSize, alignment},   {"textColor", kLayerIconSize, textColour},
        {"textShadow", kLayerIconSize, textShadow},     {"textOutline", kLayerIconSize, textOutline},
        {"textBackground", kLayerIconSize, textBackground}, {"textFavourite", kLayerIconSize, heartIcon},
        {"TopMeme", kLayerIconSize, topMeme},           {"BottomMeme", kLayerIconSize, bottomMeme},
        {"delete", kLayerIconSize, bin},                {"NoneWithoutMargin", kLayerIconSize, noneRing},
    };
    for (int number = 1; number <= 11; ++number) specs.push_back(watermarkSpec(number));
    return specs;
}

// Passes the function itself, not a finished list. The sizes it uses are constexpr, so they are
// ready before any object is constructed at start-up.
const PictureGroup registeredLayerIcons(layerIcons);

}  // namespace pictures
