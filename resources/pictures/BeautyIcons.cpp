// Icons of the retouch screen's tool strip ("beautySmooth" ... "beautyHight"):
// the strip shows them as they are over its dark panel, so they are drawn
// in white on the 24-unit grid.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {
namespace beautyicons {  // inside the folder's unity batches, apart from the other groups' painters

using foundation::Point;
using foundation::Size;
using graphics::Context;

constexpr Size kBeautyIconSize{40, 40};

void beginWhite(Context& c, Size s) { beginWhiteIcon(c, s, 1.8); }

void sparkle(Context& c, Point o, double r) {
    const double k = r * 0.3;
    fill(c, {{o.x, o.y - r}, {o.x + k, o.y - k}, {o.x + r, o.y}, {o.x + k, o.y + k}, {o.x, o.y + r},
             {o.x - k, o.y + k}, {o.x - r, o.y}, {o.x - k, o.y - k}});
}

// A face's outline with a soft wave of a brush stroke across the cheek.
void smooth(Context& c, Size s, int) {
    beginWhite(c, s);
    ring(c, {12, 12}, 9);
    graphics::Path wave;
    wave.moveTo({6, 14});
    wave.curveTo({8.5, 11}, {10.5, 17}, {13, 14});
    wave.curveTo({15.5, 11}, {17.5, 17}, {18, 14});
    c.strokePath(wave);
    sparkle(c, {20, 4}, 3);
}

// A cheek with spots, one of them crossed out.
void acne(Context& c, Size s, int) {
    beginWhite(c, s);
    ring(c, {12, 12}, 9);
    disc(c, {8.5, 9}, 1.3);
    disc(c, {14.5, 15.5}, 1.3);
    disc(c, {9.5, 15.5}, 0.9);
    c.setLineWidth(1.4);
    stroke(c, {{13, 6.5}, {17, 10.5}});
    stroke(c, {{17, 6.5}, {13, 10.5}});
}

// Two upper and two lower teeth in an open smile.
void teeth(Context& c, Size s, int) {
    beginWhite(c, s);
    graphics::Path mouth;
    mouth.moveTo({3, 9});
    mouth.curveTo({8, 7}, {16, 7}, {21, 9});
    mouth.curveTo({19, 18}, {5, 18}, {3, 9});
    mouth.close();
    c.strokePath(mouth);
    c.setLineWidth(1.2);
    stroke(c, {{4.5, 12}, {19.5, 12}});
    for (double x : {9.0, 12.0, 15.0}) stroke(c, {{x, 8}, {x, 15}});
    sparkle(c, {20, 3.5}, 2.5);
}

void eye(Context& c, Size s, int) {
    beginWhite(c, s);
    graphics::Path lids;
    lids.moveTo({2, 12});
    lids.quadCurveTo({12, 2}, {22, 12});
    lids.quadCurveTo({12, 22}, {2, 12});
    lids.close();
    c.strokePath(lids);
    ring(c, {12, 12}, 3.6);
    disc(c, {12, 12}, 1.5);
    stroke(c, {{7, 5.5}, {6, 3}});
    stroke(c, {{12, 4.5}, {12, 1.8}});
    stroke(c, {{17, 5.5}, {18, 3}});
}

void mouth(Context& c, Size s, int) {
    beginWhite(c, s);
    graphics::Path upper;
    upper.moveTo({2, 12});
    upper.curveTo({6, 6}, {9, 6}, {12, 8.5});
    upper.curveTo({15, 6}, {18, 6}, {22, 12});
    upper.curveTo({17, 19}, {7, 19}, {2, 12});
    upper.close();
    c.strokePath(upper);
    graphics::Path parting;
    parting.moveTo({2.5, 12});
    parting.quadCurveTo({12, 14}, {21.5, 12});
    c.strokePath(parting);
}

// A figure between a ruler's marks, arrows up and down.
void height(Context& c, Size s, int) {
    beginWhite(c, s);
    ring(c, {10, 5}, 2.3);
    stroke(c, {{10, 8}, {10, 15}});
    stroke(c, {{6, 11}, {10, 9.5}, {14, 11}});
    stroke(c, {{7.5, 21}, {10, 15}, {12.5, 21}});
    arrow(c, {19, 12}, {19, 2}, 3);
    arrow(c, {19, 12}, {19, 22}, 3);
}

std::vector<PictureSpec> beautyIcons() {
    return {
        {"beautySmooth", kBeautyIconSize, smooth}, {"beautyAcne", kBeautyIconSize, acne},
        {"beautyTeeth", kBeautyIconSize, teeth},   {"beautyEye", kBeautyIconSize, eye},
        {"beautyMouth", kBeautyIconSize, mouth},   {"beautyHight", kBeautyIconSize, height},
    };
}

}  // namespace beautyicons

const PictureGroup registeredBeautyIcons(beautyicons::beautyIcons);

}  // namespace

}  // namespace pictures
