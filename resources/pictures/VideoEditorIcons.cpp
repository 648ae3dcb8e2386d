// The video editor's menu and alignment icons in white template strokes:
// "EditVideo" (a film frame with a play mark), "Alignment" (a box centred
// in a frame) and the alignment panel's "left", "right", "center", "top"
// and "bottom" (bars pushed against a guide).

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Context;
using foundation::Size;

constexpr Size kVideoMenuSize{40, 40};
constexpr Size kAlignSize{30, 30};

void filmEditGlyph(Context& c, Size s, int) {
    beginWhiteIcon(c, s, 1.8);
    roundedBox(c, {3, 5, 18, 14}, 2, false);
    for (double x : {6.0, 10.0, 14.0, 18.0}) {
        disc(c, {x, 7.5}, 0.8);
        disc(c, {x, 16.5}, 0.8);
    }
    fill(c, {{10.5, 10}, {14.5, 12}, {10.5, 14}});
}

void centredBoxGlyph(Context& c, Size s, int) {
    beginWhiteIcon(c, s, 1.8);
    roundedBox(c, {3, 3, 18, 18}, 2, false);
    roundedBox(c, {8.5, 8.5, 7, 7}, 1, true);
}

// Two bars against a guide: `vertical` bars hang from a horizontal guide.
// `at` places them: 0 against the start, 1 against the end, 0.5 centred.
void alignBars(Context& c, Size s, bool vertical, double at) {
    beginWhiteIcon(c, s, 2);
    const double guide = 3 + 18 * at;
    const double lengths[] = {14, 9};
    for (int i = 0; i < 2; ++i) {
        const double across = 8 + 8 * i, length = lengths[i];
        const double from = at == 0.5 ? 12 - length / 2 : at == 0 ? 4 : 20 - length;
        if (vertical)
            stroke(c, {{across, from}, {across, from + length}});
        else
            stroke(c, {{from, across}, {from + length, across}});
    }
    c.setLineWidth(1.4);
    if (vertical)
        stroke(c, {{3, guide}, {21, guide}});
    else
        stroke(c, {{guide, 3}, {guide, 21}});
}

}  // namespace

std::vector<PictureSpec> videoEditorIcons() {
    return {
        {"EditVideo", kVideoMenuSize, filmEditGlyph},
        {"Alignment", kVideoMenuSize, centredBoxGlyph},
        {"left", kAlignSize, [](Context& c, Size s, int) { alignBars(c, s, false, 0); }},
        {"right", kAlignSize, [](Context& c, Size s, int) { alignBars(c, s, false, 1); }},
        {"center", kAlignSize, [](Context& c, Size s, int) { alignBars(c, s, false, 0.5); }},
        {"top", kAlignSize, [](Context& c, Size s, int) { alignBars(c, s, true, 0); }},
        {"bottom", kAlignSize, [](Context& c, Size s, int) { alignBars(c, s, true, 1); }},
    };
}

const PictureGroup registeredVideoEditorIcons(videoEditorIcons);

}  // namespace pictures
