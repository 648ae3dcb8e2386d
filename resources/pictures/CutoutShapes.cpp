// The cut-out creator's shape strip: "free hand cut" and the mask shapes
// ("NewClipping12" heart ... "Clipping5" tall box), in the order of the
// masks the creator cuts with. The strip tints them white, so each is one
// filled shape in the template ink, drawn on the 24-unit grid.

#include <cmath>
#include <vector>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {
namespace cutoutshapes {  // inside the folder's unity batches, apart from the other groups' painters

using foundation::Point;
using foundation::Size;
using graphics::Context;

constexpr Size kShapeSize{30, 30};

// Fills the closed path through `corners`; `rounding` grid units of
// stroke in the same ink soften its corners.
void solid(Context& c, const std::vector<Point>& corners, double rounding = 0) {
    graphics::Path p;
    for (size_t i = 0; i < corners.size(); ++i) {
        if (i == 0) p.moveTo(corners[i]);
        else p.lineTo(corners[i]);
    }
    p.close();
    c.fillPath(p);
    if (rounding > 0) {
        c.setLineWidth(rounding);
        c.strokePath(p);
    }
}

// `n` corners on a circle of radius `r` about the grid's middle, the first
// straight up; with `inner` > 0, a star whose inner corners lie at `inner` * r.
std::vector<Point> around(int n, double r, double inner = 0) {
    std::vector<Point> corners;
    const int steps = inner > 0 ? 2 * n : n;
    for (int i = 0; i < steps; ++i) {
        const double a = -M_PI / 2 + 2 * M_PI * i / steps;
        const double radius = inner > 0 && i % 2 ? r * inner : r;
        corners.push_back({12 + radius * std::cos(a), 12.5 + radius * std::sin(a)});
    }
    return corners;
}

void freeHand(Context& c, Size s, int) {
    beginIcon(c, s, 1.6);
    c.setLineDash(0, {2.2, 2.4});
    graphics::Path loop;
    loop.moveTo({5, 14});
    loop.curveTo({1, 7}, {9, 1.5}, {14, 4});
    loop.curveTo({20, 6.5}, {22, 13}, {17, 16});
    loop.curveTo({13, 18.5}, {8, 19}, {5, 14});
    c.strokePath(loop);
    c.setLineDash(0, {});
    c.setLineWidth(1.8);
    stroke(c, {{14, 22}, {21.5, 14.5}, {23, 16}, {15.5, 23.5}, {13.5, 23.5}}, true);
}

void heart(Context& c, Size s, int) {
    beginIcon(c, s);
    graphics::Path p;
    p.moveTo({12, 21.5});
    p.curveTo({3, 15}, {1, 10}, {2.5, 6.5});
    p.curveTo({4.5, 2}, {10, 2}, {12, 6.5});
    p.curveTo({14, 2}, {19.5, 2}, {21.5, 6.5});
    p.curveTo({23, 10}, {21, 15}, {12, 21.5});
    p.close();
    c.fillPath(p);
}

void star(Context& c, Size s, int) {
    beginIcon(c, s);
    solid(c, around(5, 11, 0.45));
}

void roundStar(Context& c, Size s, int) {
    beginIcon(c, s);
    solid(c, around(5, 10, 0.5), 2.4);
}

void nineStar(Context& c, Size s, int) {
    beginIcon(c, s);
    solid(c, around(9, 10, 0.62), 2);
}

template <int N>
void polygon(Context& c, Size s, int) {
    beginIcon(c, s);
    solid(c, around(N, 11));
}

void diamond(Context& c, Size s, int) {
    beginIcon(c, s);
    solid(c, {{12, 1}, {20, 12}, {12, 23}, {4, 12}});
}

void triangle(Context& c, Size s, int) {
    beginIcon(c, s);
    solid(c, {{12, 2}, {22.5, 21}, {1.5, 21}});
}

void wideBox(Context& c, Size s, int) {
    beginIcon(c, s);
    c.fillRect({1, 5, 22, 14});
}

void tallBox(Context& c, Size s, int) {
    beginIcon(c, s);
    c.fillRect({5, 1, 14, 22});
}

std::vector<PictureSpec> cutoutShapes() {
    return {
        {"free hand cut", kShapeSize, freeHand}, {"NewClipping12", kShapeSize, heart},
        {"NewClipping3", kShapeSize, star},      {"NewClipping13", kShapeSize, roundStar},
        {"NewClipping4", kShapeSize, nineStar},  {"NewClipping6", kShapeSize, polygon<6>},
        {"NewClipping7", kShapeSize, polygon<7>}, {"NewClipping8", kShapeSize, polygon<9>},
        {"NewClipping9", kShapeSize, polygon<10>}, {"Clipping1", kShapeSize, diamond},
        {"Clipping2", kShapeSize, triangle},     {"Clipping3", kShapeSize, polygon<5>},
        {"Clipping4", kShapeSize, wideBox},      {"Clipping5", kShapeSize, tallBox},
    };
}

}  // namespace cutoutshapes

const PictureGroup registeredCutoutShapes(cutoutshapes::cutoutShapes);

}  // namespace

}  // namespace pictures
