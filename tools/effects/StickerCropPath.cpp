/*
 * Builds the strip's entries from two sources that share one index: a table of icon names and
 * design sizes, and a switch that draws each outline. fillArray() walks the table, centres each
 * shape's size in the given view and moves the outline by the same offset, so rectangle and path
 * stay aligned. The results hold for that view size alone and must be built again when it changes.
 * A new shape needs its row, its case and a larger kEntryCount together.
 */
#include "tools/effects/StickerCropPath.h"

#include <cmath>
#include <numbers>

namespace velta {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Needs at least one point, as front() on an empty vector is undefined. With `closed` false the
// edge back to the start is not part of the path, which matters to a stroke but not to a fill.
graphics::Path polygon(const std::vector<Point>& points, bool closed = true) {
    graphics::Path p;
    p.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) p.lineTo(points[i]);
    if (closed) p.close();
    return p;
}

// Linear interpolation: from (0, 0) to (100, 0) with 0.12 gives (12, 0).
Point towards(Point from, Point to, double fraction) {
    return {from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction};
}

// A closed polygon whose corners are cut by short quadratic curves: each
// corner starts and ends `fraction` of the way along its two edges and
// bends through the corner itself.
graphics::Path roundedPolygon(const std::vector<Point>& corners, double fraction) {
    graphics::Path p;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping: corner 0 of 10
        // gets 9 as its predecessor.
        const Point prev = corners[(i + n - 1) % n], corner = corners[i], next = corners[(i + 1) % n];
        // Both ends of an edge are cut, so the fraction must stay below 0.5; at 0.12 the middle 76
        // % of each edge remains straight.
        const Point in = towards(corner, prev, fraction), out = towards(corner, next, fraction);
        if (i == 0) p.moveTo(in);
        else p.lineTo(in);
        p.quadCurveTo(corner, out);
    }
    // Draws the straight part of the last edge, back to where corner 0's curve began.
    p.close();
    return p;
}

// Mirrored about x = 150, so an edit to one half needs its twin at 300 - x in the other.
graphics::Path heart() {
    graphics::Path p;
    p.moveTo({150, 300});
    p.lineTo({129, 277.17});
    p.curveTo({51, 202.17}, {0, 151.63}, {0, 89.67});
    p.curveTo({0, 39.13}, {36, 0}, {82.5, 0});
    p.curveTo({108, 0}, {133.5, 13.04}, {150, 34.24});
    p.curveTo({166.5, 13.04}, {192, 0}, {217.5, 0});
    p.curveTo({264, 0}, {300, 39.13}, {300, 89.67});
    p.curveTo({300, 151.63}, {249, 202.17}, {171, 277.17});
    p.lineTo({150, 300});
    p.close();
    return p;
}

graphics::Path roundedFivePointedStar() {
    return roundedPolygon({{150, 1}, {202, 90}, {300, 119}, {234, 193}, {238, 300},
                           {150, 256}, {62, 300}, {66, 193}, {0, 119}, {98, 90}},
                          0.12);
}

// Tips about 150 from (150, 155); inner corners 88 from it, half-way in
// angle between neighbouring tips.
graphics::Path roundedNinePointedStar() {
    const Point centre{150, 155};
    const Point tips[] = {{152, 0}, {249, 37}, {300, 129}, {281, 233}, {200, 300},
                          {96, 299}, {18, 230}, {1, 126}, {54, 35}};
    std::vector<Point> corners;
    const size_t n = std::size(tips);
    for (size_t i = 0; i < n; ++i) {
        const Point a = tips[i], b = tips[(i + 1) % n];
        double angleA = std::atan2(a.y - centre.y, a.x - centre.x);
        double angleB = std::atan2(b.y - centre.y, b.x - centre.x);
        // atan2 jumps from pi to -pi on the left side. Tips (18, 230) and (1, 126) lie at about
        // 150 and -169 degrees; adding a full turn makes the second 191 and the middle 171, where
        // the plain average of -9 would put the inner corner on the opposite side.
        if (angleB < angleA) angleB += 2 * std::numbers::pi;
        const double mid = (angleA + angleB) / 2;
        corners.push_back(a);
        corners.push_back({centre.x + 88 * std::cos(mid), centre.y + 88 * std::sin(mid)});
    }
    return roundedPolygon(corners, 0.15);
}

struct Shape {
    const char* imageName;
    Size size;
};

// Row i belongs to case i of designOutline(): row 9's 200 x 300 is the frame that case 9 draws in.
const Shape kShapes[StickerCropPath::kEntryCount] = {
    {"free hand cut", {}},         {"NewClipping12", {300, 300}}, {"NewClipping3", {300, 300}},
    {"NewClipping13", {300, 300}}, {"NewClipping4", {300, 300}},  {"NewClipping6", {300, 300}},
    {"NewClipping7", {300, 300}},  {"NewClipping8", {300, 300}},  {"NewClipping9", {300, 300}},
    {"Clipping1", {200, 300}},     {"Clipping2", {250, 250}},     {"Clipping3", {300, 300}},
    {"Clipping4", {300, 200}},     {"Clipping5", {200, 300}},
};

}  // namespace

// A 300 x 300 mask in a 375 x 500 view lands at (37.5, 100). Nothing is clamped: in a view 280
// wide, x becomes -10.
Rect StickerCropPath::imageCropViewControllerCustomMaskRect(Size viewSize, Size maskSize) {
    return {(viewSize.width - maskSize.width) / 2, (viewSize.height - maskSize.height) / 2, maskSize.width,
            maskSize.height};
}

// Points may pass the frame slightly, as case 8 does with y = -0.66, so the frame is not a strict
// bound of the path.
graphics::Path StickerCropPath::designOutline(size_t index) {
    switch (index) {
        case 1: return heart();
        case 2:
            return polygon({{149.25, 9.5}, {194.44, 101.06}, {295.47, 115.74}, {222.36, 187.01}, {239.62, 287.64},
                            {149.25, 240.12}, {58.88, 287.64}, {76.14, 187.01}, {3.03, 115.74}, {104.06, 101.06}});
        case 3: return roundedFivePointedStar();
        case 4: return roundedNinePointedStar();
        case 5:
            return polygon({{154.38, 1.75}, {283.09, 76.06}, {283.09, 224.69}, {154.38, 299}, {25.66, 224.69},
                            {25.66, 76.06}});
        case 6:
            return polygon({{150, 6.69}, {267.52, 63.28}, {296.54, 190.45}, {215.22, 292.43}, {84.78, 292.43},
                            {3.46, 190.45}, {32.48, 63.28}});
        case 7:
            return polygon({{151.34, 1.69}, {247.54, 36.7}, {298.73, 125.36}, {280.95, 226.17}, {202.53, 291.97},
                            {100.16, 291.97}, {21.74, 226.17}, {3.96, 125.36}, {55.15, 36.7}});
        case 8:
            return polygon({{152, -0.66}, {239.97, 27.93}, {294.33, 102.75}, {294.33, 195.25}, {239.97, 270.07},
                            {152, 298.66}, {64.03, 270.07}, {9.67, 195.25}, {9.67, 102.75}, {64.03, 27.93}});
        case 9: return polygon({{100, 0}, {200, 150}, {100, 300}, {0, 150}}, false);
        case 10: return polygon({{0, 250}, {250, 250}, {125, 0}});
        case 11: return polygon({{150, 0}, {0, 115}, {58, 300}, {240, 300}, {300, 115}});
        case 12: return polygon({{0, 0}, {0, 200}, {300, 200}, {300, 0}}, false);
        case 13: return polygon({{0, 0}, {0, 300}, {200, 300}, {200, 0}});
        default: return {};
    }
}

std::vector<StickerCropPath> StickerCropPath::fillArray(Size shapeViewSize) {
    std::vector<StickerCropPath> entries;
    entries.reserve(kEntryCount);
    for (size_t i = 0; i < kEntryCount; ++i) {
        StickerCropPath entry;
        entry.imageName = kShapes[i].imageName;
        // Entry 0 must keep maskPath unset: isFreeHand() tests for presence, and even an empty
        // path would turn the entry into a shape.
        if (i > 0) {
            entry.maskSize = kShapes[i].size;
            entry.maskRect = imageCropViewControllerCustomMaskRect(shapeViewSize, entry.maskSize);
            entry.maskPath = designOutline(i).transformed(
                foundation::AffineTransform::translation(entry.maskRect.minX(), entry.maskRect.minY()));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace velta
