// Icons of the photo editor's tool strip and Adjust panel, drawn on the
// 24-unit grid in the template ink (screens tint them): change photo,
// mirror, background eraser, colour pop, eraser, doodle, mosaic, crop,
// rotate, frame, meme, quick text, watermark, overlay, retouch, the
// effects category and the twelve adjustments.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using foundation::Size;
using graphics::Context;

constexpr Size kEditorIconSize{40, 40};

void photoPlus(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 5, 14, 12}, 2, false);
    stroke(c, {{19, 13}, {19, 21}});
    stroke(c, {{15, 17}, {23, 17}});
}

void mirror(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{12, 3}, {12, 21}});
    // The outlined and the filled triangle mirror each other about the line at x = 12: 9 pairs
    // with 15, and 3 with 21.
    stroke(c, {{9, 6}, {3, 18}, {9, 18}}, true);
    fill(c, {{15, 6}, {21, 18}, {15, 18}});
}

void personCut(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    ring(c, {12, 8}, 3.5);
    stroke(c, {{5, 21}, {6, 16}, {9, 14}, {15, 14}, {18, 16}, {19, 21}});
    stroke(c, {{2, 3}, {5, 3}});
    stroke(c, {{19, 3}, {22, 3}});
}

void splash(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    ring(c, {12, 12}, 8);
    disc(c, {12, 12}, 4);
}

void eraserIcon(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{4, 15}, {13, 6}, {19, 12}, {10, 21}, {4, 15}}, true);
    stroke(c, {{8, 11}, {14, 17}});
    stroke(c, {{10, 21}, {21, 21}});
}

void pencil(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{4, 20}, {5, 15}, {16, 4}, {20, 8}, {9, 19}, {4, 20}}, true);
    stroke(c, {{14, 6}, {18, 10}});
}

void mosaic(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if ((x + y) % 2 == 0) roundedBox(c, {4 + 6.0 * x, 4 + 6.0 * y, 5, 5}, 1, true);
}

void crop(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    // Two L shapes that cross at {6, 6} and {18, 18}; the square between the crossings is the crop
    // area, and the ends run 4 units past it.
    stroke(c, {{6, 2}, {6, 18}, {22, 18}});
    stroke(c, {{2, 6}, {18, 6}, {18, 22}});
}

void rotate(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    graphics::Path arc;
    arc.addArc({12, 13}, 7, -M_PI * 0.9, M_PI * 0.6, false);
    c.strokePath(arc);
    arrow(c, {5.5, 9}, {5, 5}, 3);
}

void frameIcon(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 3, 18, 18}, 1, false);
    roundedBox(c, {7, 7, 10, 10}, 1, false);
}

void meme(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 3, 18, 18}, 2, false);
    stroke(c, {{7, 7}, {17, 7}});
    stroke(c, {{7, 17}, {17, 17}});
}

void quickText(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{5, 6}, {19, 6}});
    stroke(c, {{12, 6}, {12, 19}});
    stroke(c, {{3, 21}, {21, 21}});
}

void watermarkIcon(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    // Only filled, so the line width set above has no effect on the shape.
    fill(c, {{12, 3}, {18, 12}, {12, 21}, {6, 12}});
}

void blend(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    // The centres are 6 apart, the same as the radius, so each ring passes through the other's
    // centre; stroking both keeps the overlap visible.
    ring(c, {9, 12}, 6);
    ring(c, {15, 12}, 6);
}

void sparkleIcon(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    fill(c, {{12, 3}, {14, 10}, {21, 12}, {14, 14}, {12, 21}, {10, 14}, {3, 12}, {10, 10}});
}

// A filter category's tile: a card of `colour` with a band of `band`
// across it, and the context set for a sign in white over it, so the tile
// reads on the strip's white cells and on the black of the chosen one.
void categoryCard(Context& c, Size s, uint32_t colour, uint32_t band) {
    // The card and its band are measured in the picture's own size, so they have to be painted
    // before beginWhiteIcon scales the context and turns the fill white. After this call the
    // context stays in grid units for the caller's sign.
    c.setFillColor(hex(colour));
    c.fillRect({0, 0, s.width, s.height});
    c.setFillColor(hex(band, 0.55));
    // A triangle rising to the right: at 40 by 40 its corners are {0, 40}, {40, 14} and {40, 40}.
    c.fillPath(polyline({{0, s.height}, {s.width, s.height * 0.35}, {s.width, s.height}}, true));
    beginWhiteIcon(c, s, 1.7);
}

// The effects: a sparkle on violet.
void effectCard(Context& c, Size s, int) {
    categoryCard(c, s, 0x7c4dff, 0xff4081);
    // Spans 4 to 20 where sparkleIcon spans 3 to 21, which leaves more of the card showing around
    // it.
    fill(c, {{12, 4}, {13.8, 10.2}, {20, 12}, {13.8, 13.8}, {12, 20}, {10.2, 13.8}, {4, 12}, {10.2, 10.2}});
}

// The artistic filters: a palette on amber.
void artisticCard(Context& c, Size s, int) {
    categoryCard(c, s, 0xf57c00, 0xffca28);
    graphics::Path palette;
    // The arc leaves out 0.7 radians, about 40 degrees, at the right side. The line to {15, 13}
    // and the close then cut inward across that gap, which makes the palette's notch.
    palette.addArc({12, 12}, 8, 0.5, 2 * M_PI - 0.2, true);
    palette.lineTo({15, 13});
    palette.close();
    c.strokePath(palette);
    disc(c, {9, 9}, 1.3);
    disc(c, {13, 7.5}, 1.3);
    disc(c, {8, 13.5}, 1.3);
}

// The store: a bag on slate.
void storeCard(Context& c, Size s, int) {
    categoryCard(c, s, 0x455a64, 0x90a4ae);
    stroke(c, {{5, 9}, {19, 9}, {20, 20}, {4, 20}}, true);
    graphics::Path handle;
    // Centred on the bag's top edge at y = 9 with radius 3.5, so the handle's ends land on that
    // edge at x = 8.5 and 15.5.
    handle.addArc({12, 9}, 3.5, M_PI, 2 * M_PI, true);
    c.strokePath(handle);
}

void sun(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    ring(c, {12, 12}, 4);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        // Eight rays, 45 degrees apart, each from 7 to 9.5 units out, clear of the ring of radius
        // 4. For i = 2 the ray runs from {12, 19} to {12, 21.5}.
        stroke(c, {{12 + 7 * std::cos(a), 12 + 7 * std::sin(a)}, {12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)}});
    }
}

void halfDisc(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    ring(c, {12, 12}, 8);
    // A rough polygon stands in for the half circle. Its slanted edges come no nearer the centre
    // than about 7.15 units, and the ring's 1.8 wide stroke covers 7.1 to 8.9, so the straight
    // edges vanish under it. A thinner line or a larger ring would bring them out.
    fill(c, {{12, 4}, {12, 20}, {7, 18}, {4, 12}, {7, 6}});
}

void triangle(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{12, 4}, {20, 19}, {4, 19}}, true);
    stroke(c, {{12, 9}, {12, 14}});
}

void drop(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{12, 3}, {18, 13}, {16, 19}, {12, 21}, {8, 19}, {6, 13}}, true);
}

void target(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    ring(c, {12, 12}, 8);
    // Differs from splash only in the dot, 2.5 here against 4 there, so keep the two radii well
    // apart.
    disc(c, {12, 12}, 2.5);
}

void thermometer(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    // The radius is half the tube's width of 4, which makes its ends fully round. The tube stops
    // at y = 16, below the bulb's top at 14.5, so the two shapes join.
    roundedBox(c, {10, 3, 4, 13}, 2, false);
    ring(c, {12, 18}, 3.5);
}

void vignetteIcon(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 4, 18, 16}, 3, false);
    ring(c, {12, 12}, 4.5);
}

}  // namespace

// Some painters serve several names: sun draws brightness and exposure, halfDisc contrast and
// shadow, sparkleIcon beauty and highlights, and drop saturation, sepia and tint. Changing one of
// them changes each picture that uses it. EffectFilter, Artistic and StoreThumb bring their own
// card colours; the other entries are drawn in the template ink, so tinting suits those and not
// the three cards.
std::vector<PictureSpec> photoEditorIcons() {
    return {
        {"addImage", kEditorIconSize, photoPlus},     {"editMirror", kEditorIconSize, mirror},
        {"editRemoveBg", kEditorIconSize, personCut}, {"Splash", kEditorIconSize, splash},
        {"eraserBrush", kEditorIconSize, eraserIcon},     {"draw", kEditorIconSize, pencil},
        {"editBrush", kEditorIconSize, mosaic},       {"Crop", kEditorIconSize, crop},
        {"Rotate", kEditorIconSize, rotate},          {"Frame", kEditorIconSize, frameIcon},
        {"NewMeme", kEditorIconSize, meme},           {"Meme", kEditorIconSize, quickText},
        {"Watermark", kEditorIconSize, watermarkIcon},    {"editBlend", kEditorIconSize, blend},
        {"editBeauty", kEditorIconSize, sparkleIcon},     {"EffectFilter", kEditorIconSize, effectCard},
        {"Artistic", kEditorIconSize, artisticCard},     {"StoreThumb", kEditorIconSize, storeCard},
        {"editBrightness", kEditorIconSize, sun},
        {"editContrast", kEditorIconSize, halfDisc},  {"editSharpen", kEditorIconSize, triangle},
        {"editHighlights", kEditorIconSize, sparkleIcon}, {"editShadow", kEditorIconSize, halfDisc},
        {"editSelectiveBlur", kEditorIconSize, target}, {"editSaturation", kEditorIconSize, drop},
        {"editExposure", kEditorIconSize, sun},       {"editSepia", kEditorIconSize, drop},
        {"editWarmth", kEditorIconSize, thermometer}, {"editTint", kEditorIconSize, drop},
        {"editVignetta", kEditorIconSize, vignetteIcon},
    };
}

// Nothing here reads the variable; constructing it with the function is its whole use.
const PictureGroup registeredPhotoEditorIcons(photoEditorIcons);

}  // namespace pictures
