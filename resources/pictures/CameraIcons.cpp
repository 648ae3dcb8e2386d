// The selfie camera's icons, in white for its dark bars: the options bar
// ("ic1" layouts, "ic2" save to album, "ic3" grid, "ic4" vignette, "ic5"
// focus, "ic6" touch to capture, "ic7" timer; "_se" on, "_un" off, dimmed),
// the flash states, the sixteen layouts ("None", "layout_0" ... "layout_14",
// drawn as their shot cells) and the sliders' thumb.

#include <string>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Context;

constexpr Size kOptionSize{30, 30};
constexpr Size kLayoutSize{40, 40};

using Glyph = void (*)(Context&);

void layouts(Context& c) {
    roundedBox(c, {4, 4, 7, 16}, 1, false);
    roundedBox(c, {13, 4, 7, 16}, 1, false);
}
void album(Context& c) {
    arrow(c, {12, 3}, {12, 15});
    stroke(c, {{4, 14}, {4, 20}, {20, 20}, {20, 14}});
}
void grid(Context& c) {
    roundedBox(c, {3, 3, 18, 18}, 2, false);
    stroke(c, {{9, 3}, {9, 21}});
    stroke(c, {{15, 3}, {15, 21}});
    stroke(c, {{3, 9}, {21, 9}});
    stroke(c, {{3, 15}, {21, 15}});
}
void vignette(Context& c) {
    roundedBox(c, {3, 5, 18, 14}, 2, false);
    ring(c, {12, 12}, 4);
}
void focus(Context& c) {
    ring(c, {12, 12}, 8);
    disc(c, {12, 12}, 3);
}
void touch(Context& c) {
    ring(c, {12, 9}, 5);
    stroke(c, {{12, 9}, {12, 21}});
}
void timer(Context& c) {
    ring(c, {12, 13}, 8);
    stroke(c, {{12, 13}, {12, 8}});
    stroke(c, {{10, 3}, {14, 3}});
}
void bolt(Context& c) { fill(c, {{13, 2}, {5, 13}, {11, 13}, {10, 22}, {19, 10}, {13, 10}}); }

// Sets up the icon grid, then white at `alpha` for both strokes and fills. The colours come after
// beginIcon so that they are the ones the glyph draws with.
void white(Context& c, Size s, double alpha) {
    beginIcon(c, s, 1.8);
    c.setStrokeColor(graphics::Color::white(1, alpha));
    c.setFillColor(graphics::Color::white(1, alpha));
}

// The painter holds copies of `glyph` and `alpha`, so the spec can be painted long after this call
// returns.
PictureSpec option(const std::string& name, Glyph glyph, double alpha) {
    return {name, kOptionSize, [glyph, alpha](Context& c, Size s, int) {
                white(c, s, alpha);
                glyph(c);
            }};
}

// `mark` picks what goes over the bolt: 0 leaves it bare, 1 adds a slash from corner to corner, 2
// a dot at the lower right.
PictureSpec flash(const std::string& name, int mark) {
    return {name, kOptionSize, [mark](Context& c, Size s, int) {
                white(c, s, 1);
                bolt(c);
                if (mark == 1) stroke(c, {{3, 21}, {21, 3}});        // off
                if (mark == 2) disc(c, {19.5, 19.5}, 2.5);            // auto
            }};
}

// Shot cells of a layout row (1..15; row 0 shows "None"), in a 24-unit square.
std::vector<Rect> cells(int row) {
    // Neighbouring cells share an edge, so their outlines fall on one dividing line: in row 3 the
    // left cell spans x 2 to 12 and the right one 12 to 22. Rows listed together get the same
    // drawing. Row 14 has no case of its own and takes the default, four columns from x 2 to 22;
    // so would a row outside 1..15.
    switch (row) {
        case 1: return {{6, 4, 12, 16}};
        case 2: return {{4, 4, 16, 16}};
        case 3: case 7: case 10: return {{2, 6, 10, 12}, {12, 6, 10, 12}};
        case 4: case 8: case 11: return {{6, 2, 12, 10}, {6, 12, 12, 10}};
        case 5: case 9: return {{3, 3, 9, 9}, {12, 3, 9, 9}, {3, 12, 9, 9}, {12, 12, 9, 9}};
        case 6: case 15: return {{6, 2, 12, 5}, {6, 7, 12, 5}, {6, 12, 12, 5}, {6, 17, 12, 5}};
        case 12: return {{3, 2, 6, 20}, {9, 2, 6, 20}, {15, 2, 6, 20}};
        case 13: return {{2, 3, 20, 6}, {2, 9, 20, 6}, {2, 15, 20, 6}};
        default: return {{2, 4, 5, 16}, {7, 4, 5, 16}, {12, 4, 5, 16}, {17, 4, 5, 16}};
    }
}

PictureSpec layoutPicture(int row) {
    // Names count from 0 while rows count from 1: row 1 becomes "layout_0" and row 15 "layout_14".
    return {"layout_" + std::to_string(row - 1), kLayoutSize, [row](Context& c, Size s, int) {
                beginIcon(c, s, 1.5);
                for (const auto& r : cells(row)) roundedBox(c, r, 1, false);
            }};
}

}  // namespace

std::vector<PictureSpec> cameraIcons() {
    const std::pair<const char*, Glyph> options[] = {{"ic2", album},    {"ic3", grid},  {"ic4", vignette},
                                                     {"ic5", focus},    {"ic6", touch}, {"ic7", timer}};
    // "ic1" has a single state, so it gets no suffix and stays out of the loop below.
    std::vector<PictureSpec> out = {option("ic1", layouts, 1), flash("flash_on", 0), flash("flash_off", 1),
                                    flash("flash_auto", 2)};
    for (const auto& [name, glyph] : options) {
        // Each option gives two pictures from one glyph, such as "ic2_se" at full white and
        // "ic2_un" at 0.45 alpha.
        out.push_back(option(std::string(name) + "_se", glyph, 1));
        out.push_back(option(std::string(name) + "_un", glyph, 0.45));
    }
    for (int row = 1; row < 16; ++row) out.push_back(layoutPicture(row));
    // Drawn in points without beginIcon: the inset of 2 on each side leaves a circle 20 points
    // across in the 24-point square.
    out.push_back({"SliderThumbDefault", {24, 24}, [](Context& c, Size s, int) {
                       c.setFillColor(graphics::Color::whiteColor());
                       c.fillEllipse({2, 2, s.width - 4, s.height - 4});
                   }});
    return out;
}

// Constructing this object is what adds the camera icons to builtInPictures(), so it must stay
// even though nothing here reads it.
const PictureGroup registeredCameraIcons(cameraIcons);

}  // namespace pictures
