// The handles of sticker, text and label layers: delete, duplicate,
// favourite, resize, the two flips and the eraser, plus the close and
// resize handles of draggable text labels.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Context;
using foundation::Size;

constexpr Size kHandleSize{24, 24};

void cross(Context& c, Size s, int) {
    beginIcon(c, s, 2.4);
    stroke(c, {{7, 7}, {17, 17}});
    stroke(c, {{17, 7}, {7, 17}});
}

void duplicate(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {5, 8, 11, 11}, 2, false);
    stroke(c, {{9, 5}, {19, 5}, {19, 15}});
}

void heart(Context& c, Size s, int) {
    beginIcon(c, s);
    graphics::Path p;
    p.moveTo({12, 19});
    p.curveTo({4, 13}, {3, 9}, {5.5, 6.5});
    p.curveTo({8, 4.5}, {11, 5.5}, {12, 8});
    p.curveTo({13, 5.5}, {16, 4.5}, {18.5, 6.5});
    p.curveTo({21, 9}, {20, 13}, {12, 19});
    p.close();
    c.fillPath(p);
}

void resize(Context& c, Size s, int) {
    beginIcon(c, s, 2);
    arrow(c, {12, 12}, {18, 18}, 4);
    arrow(c, {12, 12}, {6, 6}, 4);
}

// Turns the picture upside down: arrows up and down about a level line.
void flipVertical(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{5, 12}, {19, 12}});
    fill(c, {{12, 4}, {17, 9.5}, {7, 9.5}});
    stroke(c, {{12, 20}, {17, 14.5}, {7, 14.5}}, true);
}

// Mirrors the picture left to right: arrows left and right about an upright line.
void flipHorizontal(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{12, 5}, {12, 19}});
    fill(c, {{4, 12}, {9.5, 7}, {9.5, 17}});
    stroke(c, {{20, 12}, {14.5, 7}, {14.5, 17}}, true);
}

void eraser(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    c.translate(12, 12);
    c.rotate(-M_PI / 4);
    roundedBox(c, {-8, -4.5, 16, 9}, 2, false);
    c.fillRect({-8, -4.5, 6, 9});
}

}  // namespace

std::vector<PictureSpec> handleIcons() {
    return {
        {"stickerDelete", kHandleSize, cross},       {"stickerDuplicate", kHandleSize, duplicate},
        {"stickerFav", kHandleSize, heart},          {"stickerResize", kHandleSize, resize},
        {"StickerFlipV", kHandleSize, flipVertical}, {"StickerFlipH", kHandleSize, flipHorizontal},
        {"stickerEraser", kHandleSize, eraser},      {"sticker_close", kHandleSize, cross},
        {"sticker_resize", kHandleSize, resize},
    };
}

const PictureGroup registeredHandleIcons(handleIcons);

}  // namespace pictures
