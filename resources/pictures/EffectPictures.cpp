// Pictures of the mirror screen and the pattern maker: the seven mirror
// mode icons (a triangle and its reflection across the mode's axis), the
// dashed dividers and the pattern maker's sample picture.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using foundation::Size;
using graphics::Context;

constexpr Size kModeSize{40, 40};

// A solid triangle pointing at the axis and its outline on the other side.
void upMirror(Context& c, Size s, int) {
    beginIcon(c, s, 1.5);
    fill(c, {{12, 4}, {5, 10.5}, {19, 10.5}});
    stroke(c, {{12, 20}, {5, 13.5}, {19, 13.5}}, true);
    stroke(c, {{2, 12}, {22, 12}});
}

void bottomMirror(Context& c, Size s, int) {
    beginIcon(c, s, 1.5);
    stroke(c, {{12, 4}, {5, 10.5}, {19, 10.5}}, true);
    fill(c, {{12, 20}, {5, 13.5}, {19, 13.5}});
    stroke(c, {{2, 12}, {22, 12}});
}

void leftMirror(Context& c, Size s, int) {
    beginIcon(c, s, 1.5);
    fill(c, {{4, 12}, {10.5, 5}, {10.5, 19}});
    stroke(c, {{20, 12}, {13.5, 5}, {13.5, 19}}, true);
    stroke(c, {{12, 2}, {12, 22}});
}

void rightMirror(Context& c, Size s, int) {
    beginIcon(c, s, 1.5);
    stroke(c, {{4, 12}, {10.5, 5}, {10.5, 19}}, true);
    fill(c, {{20, 12}, {13.5, 5}, {13.5, 19}});
    stroke(c, {{12, 2}, {12, 22}});
}

void verticalMirror(Context& c, Size s, int) {
    beginIcon(c, s, 1.5);
    fill(c, {{12, 4}, {5, 10.5}, {19, 10.5}});
    fill(c, {{12, 13.5}, {5, 20}, {19, 20}});
    stroke(c, {{2, 12}, {22, 12}});
}

void horizontalMirror(Context& c, Size s, int) {
    beginIcon(c, s, 1.5);
    fill(c, {{4, 12}, {10.5, 5}, {10.5, 19}});
    fill(c, {{13.5, 12}, {20, 5}, {20, 19}});
    stroke(c, {{12, 2}, {12, 22}});
}

void centricalMirror(Context& c, Size s, int) {
    beginIcon(c, s, 1.5);
    fill(c, {{4, 4}, {10, 4}, {4, 10}});
    fill(c, {{20, 4}, {14, 4}, {20, 10}});
    fill(c, {{4, 20}, {10, 20}, {4, 14}});
    fill(c, {{20, 20}, {14, 20}, {20, 14}});
    stroke(c, {{2, 12}, {22, 12}});
    stroke(c, {{12, 2}, {12, 22}});
}

// White dashes on a clear ground, drawn across the picture's long side.
void dashes(Context& c, Size s, bool horizontal) {
    c.setStrokeColor(graphics::Color::whiteColor());
    c.setLineWidth(horizontal ? s.height : s.width);
    c.setLineDash(0, {6, 4});
    if (horizontal) c.strokeLine({0, s.height / 2}, {s.width, s.height / 2});
    else c.strokeLine({s.width / 2, 0}, {s.width / 2, s.height});
}

void lineDashed(Context& c, Size s, int) { dashes(c, s, false); }
void lineDashedHorizontal(Context& c, Size s, int) { dashes(c, s, true); }

// The sample the pattern maker repeats: a rounded badge with a star.
void sampleBadge(Context& c, Size s, int) {
    const double k = s.width / 24;
    c.scaleBy(k, k);
    c.setFillColor(hex(0xff6f61));
    c.fillEllipse({1, 1, 22, 22});
    c.setFillColor(hex(0xffd166));
    graphics::Path star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 4 : 9, a = -M_PI / 2 + i * M_PI / 5;
        const foundation::Point p{12 + r * std::cos(a), 12 + r * std::sin(a)};
        if (i == 0) star.moveTo(p);
        else star.lineTo(p);
    }
    star.close();
    c.fillPath(star);
}

}  // namespace

std::vector<PictureSpec> effectPictures() {
    return {
        {"UpMirror", kModeSize, upMirror},
        {"BottomMirror", kModeSize, bottomMirror},
        {"LeftMirror", kModeSize, leftMirror},
        {"RightMirror", kModeSize, rightMirror},
        {"VerticalMirror", kModeSize, verticalMirror},
        {"HorizontalMirror", kModeSize, horizontalMirror},
        {"CentricalMirror", kModeSize, centricalMirror},
        {"LineDashed", {2, 200}, lineDashed},
        {"LineDashedHorizontal", {200, 2}, lineDashedHorizontal},
        {"FbAdIcon1", {96, 96}, sampleBadge},
    };
}

const PictureGroup registeredEffectPictures(effectPictures);

}  // namespace pictures
