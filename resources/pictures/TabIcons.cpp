// The five tabs of the main bar: projects, design, home, store, profile.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Context;
using foundation::Size;

constexpr Size kTabSize{28, 28};

void folder(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{3, 7}, {9, 7}, {11, 9}, {21, 9}, {21, 19}, {3, 19}}, true);
    stroke(c, {{3, 12}, {21, 12}});
}

void design(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {4, 4, 16, 16}, 2, false);
    stroke(c, {{11, 4}, {11, 20}});
    stroke(c, {{11, 12}, {20, 12}});
}

void home(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{3, 12}, {12, 4}, {21, 12}});
    // The walls start at y = 10, just under the roof line, which passes x = 6 at about 9.3, so the
    // strokes touch. The door below is filled and ends on the floor at y = 20.
    stroke(c, {{6, 10}, {6, 20}, {18, 20}, {18, 10}});
    c.fillRect({10, 14, 4, 6});
}

}  // namespace

// Outside the unnamed namespace because the settings and tool lists use it too. The handle's arc
// runs over the top, from (8.5, 8) through (12, 4.5) to (15.5, 8).
void bagIcon(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{5, 8}, {19, 8}, {20, 20}, {4, 20}}, true);
    graphics::Path handle;
    handle.addArc({12, 8}, 3.5, M_PI, 2 * M_PI, true);
    c.strokePath(handle);
}

// A head and shoulders, filled: also the profile placeholder's figure.
void personIcon(Context& c, Size s, int) {
    // Changes the context's scale and colours and does not put them back, so a caller that draws
    // more afterwards wraps the call in save and restore, as the placeholders do.
    beginIcon(c, s);
    disc(c, {12, 8}, 4);
    graphics::Path body;
    body.moveTo({4, 21});
    body.curveTo({4, 15}, {8, 13.5}, {12, 13.5});
    body.curveTo({16, 13.5}, {20, 15}, {20, 21});
    body.close();
    c.fillPath(body);
}

std::vector<PictureSpec> tabIcons() {
    return {
        {"tabProject", kTabSize, folder}, {"tabDesign", kTabSize, design}, {"tabHome", kTabSize, home},
        {"tabStore", kTabSize, bagIcon},      {"tabUser", kTabSize, personIcon},
    };
}

const PictureGroup registeredTabIcons(tabIcons);

}  // namespace pictures
