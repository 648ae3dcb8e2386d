// Icons of the photo editor's Rotate panel and the template editor's
// Adjust menu, drawn on the 24-unit grid in the template ink (screens tint
// them): the photo's shadow, the left-right and upside-down flips, reset,
// and deleting the slot's photo.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using foundation::Size;
using graphics::Context;

constexpr Size kIconSize{40, 40};

void shadow(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    c.setFillColor(hex(0x000000, 0.35));
    c.fillRect({7, 7, 13, 13});
    c.setFillColor(ink());
    roundedBox(c, {4, 4, 13, 13}, 1.5, false);
}

// Two halves of a picture about a dashed axis, the arrow between them.
void flip(Context& c, Size s, bool vertical) {
    beginIcon(c, s, 1.8);
    auto p = [vertical](double x, double y) { return vertical ? foundation::Point{y, x} : foundation::Point{x, y}; };
    fill(c, {p(3, 18), p(10, 18), p(10, 6)});
    stroke(c, {p(21, 18), p(14, 18), p(14, 6)}, true);
    for (double y = 3; y < 21; y += 4) stroke(c, {p(12, y), p(12, y + 2)});
}

void hFlip(Context& c, Size s, int) { flip(c, s, false); }
void vFlip(Context& c, Size s, int) { flip(c, s, true); }

void reset(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    graphics::Path arc;
    arc.addArc({12, 12}, 7.5, -M_PI * 0.75, M_PI * 1.0, false);
    c.strokePath(arc);
    arrow(c, {8.5, 5}, {6.7, 6.7}, 3);
}

// A waste bin with its lid lifted off.
void deleteImage(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{3.5, 6}, {20.5, 6}});
    stroke(c, {{9, 6}, {9.5, 3}, {14.5, 3}, {15, 6}});
    stroke(c, {{5.5, 6}, {7, 21}, {17, 21}, {18.5, 6}});
    stroke(c, {{10, 10}, {10.3, 17}});
    stroke(c, {{14, 10}, {13.7, 17}});
}

}  // namespace

std::vector<PictureSpec> geometryIcons() {
    return {{"Shadow", kIconSize, shadow}, {"HFilp", kIconSize, hFlip}, {"VFilp", kIconSize, vFlip}, {"Reset", kIconSize, reset},
            {"deleteImage", kIconSize, deleteImage}};
}

const PictureGroup registeredGeometryIcons(geometryIcons);

}  // namespace pictures
