// Icons of the editors' tool strips and of the controls around them:
// canvas, background, adjust, layout, stickers, text, music, filter, cut,
// speed, manage, none, add, close, chevrons, badges, play and pause, restart,
// saved, selector, a clip's volume and trim, recording, and the media
// picker's search tile.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Context;
using foundation::Size;

// The usual size of a tool icon; the close sign and the two expand chevrons use the smaller one
// below. Both are drawn on the same 24-unit grid.
constexpr Size kToolSize{40, 40};
constexpr Size kSmallSize{24, 24};

// Four corner brackets with arms of 5 units. Each side stays open between 9 and 15, which makes it
// read as a crop frame and not as a box.
void canvas(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{4, 9}, {4, 4}, {9, 4}});
    stroke(c, {{15, 4}, {20, 4}, {20, 9}});
    stroke(c, {{20, 15}, {20, 20}, {15, 20}});
    stroke(c, {{9, 20}, {4, 20}, {4, 15}});
}

void landscape(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 5, 18, 14}, 2, false);
    disc(c, {15.5, 9.5}, 1.8);
    fill(c, {{4, 18}, {9, 11}, {13, 16}, {15, 14}, {20, 18}});
}

void adjust(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    // The knobs' x positions, one for each slider from top to bottom; the sliders lie at y = 6, 12
    // and 18.
    const double knobs[] = {8, 15, 10};
    for (int i = 0; i < 3; ++i) {
        double y = 6 + 6 * i;
        stroke(c, {{4, y}, {20, y}});
        disc(c, {knobs[i], y}, 2.4);
    }
}

void layout(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {4, 4, 16, 16}, 2, false);
    stroke(c, {{12, 4}, {12, 20}});
    stroke(c, {{4, 12}, {20, 12}});
}

void smiley(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    ring(c, {12, 12}, 8.5);
    disc(c, {9, 10}, 1.3);
    disc(c, {15, 10}, 1.3);
    graphics::Path smile;
    // Angles grow clockwise as y points down, so going from 0.35 to just short of half a turn
    // passes through the bottom. The mouth runs from about (16.2, 13.5) through (12, 16.5) to
    // (7.8, 13.5).
    smile.addArc({12, 12}, 4.5, 0.35, M_PI - 0.35, true);
    c.strokePath(smile);
}

void text(Context& c, Size s, int) {
    beginIcon(c, s, 2.4);
    stroke(c, {{6, 6}, {18, 6}});
    stroke(c, {{12, 6}, {12, 19}});
    stroke(c, {{9.5, 19}, {14.5, 19}});
}

void note(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    // One line makes both stems and the beam. The second stem and its note head are the first
    // moved by 10 units right and 2 up, which keeps the beam's slant and the heads in step.
    stroke(c, {{9, 17}, {9, 5}, {19, 3}, {19, 15}});
    c.fillEllipse({4, 14.5, 5.5, 4.5});
    c.fillEllipse({14, 12.5, 5.5, 4.5});
}

void filter(Context& c, Size s, int) {
    beginIcon(c, s, 1.6);
    // The centres are about 7 units apart and the radii are 5, so each ring overlaps the other
    // two.
    ring(c, {12, 8.5}, 5);
    ring(c, {8.5, 14.5}, 5);
    ring(c, {15.5, 14.5}, 5);
}

// The slideshow's speed: a dial with its needle turned towards fast.
void dial(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    graphics::Path arc;
    // The upper half circle, from (3.5, 14) over (12, 5.5) to (20.5, 14). The needle is about 7.8
    // units long and so stops inside it.
    arc.addArc({12, 14}, 8.5, M_PI, 2 * M_PI, true);
    c.strokePath(arc);
    stroke(c, {{12, 14}, {17, 8}});
    disc(c, {12, 14}, 1.8);
}

void scissors(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    ring(c, {7, 17}, 3);
    ring(c, {17, 17}, 3);
    // Each blade starts just inside its handle's ring and crosses the other at x = 12, so the
    // handle on the left belongs to the blade ending at the top right.
    stroke(c, {{9, 15}, {18, 4}});
    stroke(c, {{15, 15}, {6, 4}});
}

void manage(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    for (double y : {7.0, 12.0, 17.0}) stroke(c, {{5, y}, {19, y}});
}

void none(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    ring(c, {12, 12}, 8);
    stroke(c, {{6.5, 17.5}, {17.5, 6.5}});
}

void plus(Context& c, Size s, int) {
    beginIcon(c, s, 2.2);
    stroke(c, {{12, 5}, {12, 19}});
    stroke(c, {{5, 12}, {19, 12}});
}

void close(Context& c, Size s, int) {
    beginIcon(c, s, 2.2);
    stroke(c, {{6, 6}, {18, 18}});
    stroke(c, {{18, 6}, {6, 18}});
}

void chevronDown(Context& c, Size s, int) {
    beginIcon(c, s, 2.2);
    stroke(c, {{6, 9}, {12, 15}, {18, 9}});
}

void chevronUp(Context& c, Size s, int) {
    beginIcon(c, s, 2.2);
    stroke(c, {{6, 15}, {12, 9}, {18, 15}});
}

void newBadge(Context& c, Size s, int) {
    beginIcon(c, s);
    // Replaces the ink that beginIcon has set, so it must stay after that call.
    c.setFillColor(hex(0xdd1d5b));
    disc(c, {12, 12}, 8);
}

// Play and pause sit over pictures and movies of any colour: a white sign
// on a dark disc with a light rim reads on all of them.
void overPicture(Context& c, Size s) {
    // Leaves the fill colour white for the sign that the caller draws next, so the steps here must
    // end with that colour and callers must draw after this call.
    beginIcon(c, s);
    c.setFillColor(graphics::Color::rgba(0, 0, 0, 0.55));
    disc(c, {12, 12}, 11.5);
    c.setStrokeColor(graphics::Color::white(1, 0.85));
    c.setLineWidth(1.2);
    ring(c, {12, 12}, 10.9);
    c.setFillColor(graphics::Color::whiteColor());
}

void play(Context& c, Size s, int) {
    overPicture(c, s);
    // The triangle sits right of the middle on purpose: the mean of its corners is at x = 12.2, so
    // it looks centred on the disc.
    fill(c, {{9.5, 7}, {17.5, 12}, {9.5, 17}});
}

void pause(Context& c, Size s, int) {
    overPicture(c, s);
    roundedBox(c, {8, 7, 3, 10}, 0.8, true);
    roundedBox(c, {13, 7, 3, 10}, 0.8, true);
}

// A speaker with two waves: a clip's own volume.
void speaker(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    fill(c, {{3, 9}, {7, 9}, {12, 4.5}, {12, 19.5}, {7, 15}, {3, 15}});
    graphics::Path waves;
    // Both waves open to the right, reaching 0.9 radians, about 52 degrees, above and below the
    // level. They share the centre (12, 12), at the cone's wide end.
    waves.addArc({12, 12}, 4, -0.9, 0.9, true);
    c.strokePath(waves);
    graphics::Path outer;
    outer.addArc({12, 12}, 8, -0.9, 0.9, true);
    c.strokePath(outer);
}

// A strip between two brackets: the part of a clip kept.
void trimBrackets(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{7, 4}, {4, 4}, {4, 20}, {7, 20}});
    stroke(c, {{17, 4}, {20, 4}, {20, 20}, {17, 20}});
    roundedBox(c, {8, 8, 8, 8}, 1.5, true);
}

// A microphone on its stand: a voice recording.
void microphone(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    // A radius of 3 is half the width, so the ends are fully round.
    roundedBox(c, {9, 3, 6, 11}, 3, true);
    graphics::Path cup;
    // From 0 to half a turn passes through the bottom: the cup hangs from (18, 11) to (6, 11), and
    // its lowest point (12, 17) is where the stand begins.
    cup.addArc({12, 11}, 6, 0, M_PI, true);
    c.strokePath(cup);
    stroke(c, {{12, 17}, {12, 21}});
    stroke(c, {{8.5, 21}, {15.5, 21}});
}

// The media picker's search tile: a magnifier over a photo, white on the
// app's crimson.
void searchTile(Context& c, Size s, int) {
    // The background is filled in the tile's own points, before beginWhiteIcon changes to the
    // grid; after it, the same rectangle would be scaled up.
    c.setFillColor(hex(0xdd1d5b));
    c.fillRect({0, 0, s.width, s.height});
    beginWhiteIcon(c, s, 1.4);
    roundedBox(c, {4, 5, 12, 10}, 1.5, false);
    fill(c, {{5, 14}, {8.5, 10}, {11, 12.5}, {12.5, 11}, {15, 14}});
    // Makes the magnifier heavier than the photo behind it. The handle starts at (18, 17.6), about
    // 3.6 units from the lens's centre, which is right on its ring.
    c.setLineWidth(2);
    ring(c, {15.5, 15}, 3.6);
    stroke(c, {{18, 17.6}, {21, 20.6}});
}

void playInRing(Context& c, Size s, int) {
    beginIcon(c, s, 1.6);
    ring(c, {12, 12}, 10);
    fill(c, {{9.5, 7.5}, {17, 12}, {9.5, 16.5}});
}

void restart(Context& c, Size s, int) {
    beginIcon(c, s, 2);
    graphics::Path loop;
    // Starts at the top, (12, 5), and goes clockwise, stopping 0.6 radians short of a full turn to
    // leave a gap at the upper left. The arrowhead's base is centred on the start point, so a new
    // radius needs a new arrowhead.
    loop.addArc({12, 12}, 7, -M_PI / 2, 1.5 * M_PI - 0.6, true);
    c.strokePath(loop);
    fill(c, {{12, 1.5}, {16.5, 5}, {12, 8.5}});
}

void check(Context& c, Size s, int) {
    beginIcon(c, s, 2.4);
    stroke(c, {{5, 12.5}, {10, 17.5}, {19, 7}});
}

void selector(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    ring(c, {12, 12}, 9);
    stroke(c, {{7.5, 12}, {10.5, 15}, {16.5, 9}});
}

void songs(Context& c, Size s, int) {
    beginIcon(c, s, 1.4);
    ring(c, {12, 12}, 10);
    // Shrinks the note about the grid's centre. A point p lands at 0.6 * (p + 8), so 12 stays at
    // 12; with the two calls swapped it would land at 15.2. The line width shrinks as well, and
    // 2.2 comes out at about 1.3, close to the ring's 1.4.
    c.scaleBy(0.6, 0.6);
    c.translate(8, 8);
    c.setLineWidth(2.2);
    stroke(c, {{9, 17}, {9, 5}, {19, 3}, {19, 15}});
    c.fillEllipse({4, 14.5, 5.5, 4.5});
    c.fillEllipse({14, 12.5, 5.5, 4.5});
}

void watermark(Context& c, Size s, int) {
    beginIcon(c, s, 2);
    roundedBox(c, {2.5, 5, 19, 14}, 3, false);
    stroke(c, {{6, 9}, {8.5, 15.5}, {12, 10}, {15.5, 15.5}, {18, 9}});
}

// The colour picker's swatch: a hue wheel, in its own colours.
void colourWheel(Context& c, Size s, int) {
    beginIcon(c, s);
    constexpr int kSlices = 36;
    for (int i = 0; i < kSlices; ++i) {
        // Each slice reaches 5 percent into the next, 10.5 degrees instead of 10, so that no thin
        // seams show between their smoothed edges.
        double a0 = 2 * M_PI * i / kSlices, a1 = 2 * M_PI * (i + 1.05) / kSlices;
        graphics::Path slice;
        slice.moveTo({12, 12});
        slice.addArc({12, 12}, 11, a0, a1, true);
        slice.close();
        // Turns the hue into a colour at full strength. h runs from 0 to just under 6; its whole
        // part picks the row and x is the channel rising or falling within it. For i = 9, h is 1.5
        // and x is 0.5, so row 1 gives (0.5, 1, 0), a yellow-green.
        double h = 6.0 * i / kSlices, x = 1 - std::fabs(std::fmod(h, 2) - 1);
        double rgb[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
        const double* k = rgb[static_cast<int>(h) % 6];
        c.setFillColor(graphics::Color::rgba(k[0], k[1], k[2], 1));
        c.fillPath(slice);
    }
    c.setFillColor(graphics::Color::rgba(1, 1, 1, 1));
    // Covers the middle, where the points of all the slices meet.
    disc(c, {12, 12}, 4);
}

// The colour background's tile: soft bands of three colours.
void colourBands(Context& c, Size s, int) {
    beginIcon(c, s);
    const uint32_t bands[] = {0xff5e8a, 0xffb347, 0x5ec8ff};
    for (int i = 0; i < 3; ++i) {
        c.setFillColor(hex(bands[i]));
        // Three bands of 8 units fill the 24-unit grid exactly; a fourth colour would need
        // narrower bands as well as a longer loop.
        c.fillRect({i * 8.0, 0, 8, 24});
    }
}

// The blurred background's tile: soft rings fading out from the middle.
void softRings(Context& c, Size s, int) {
    beginIcon(c, s);
    for (int i = 0; i < 4; ++i) {
        c.setFillColor(graphics::Color::rgba(0.55, 0.75, 1, 0.25));
        // The discs have radii 11, 8.5, 6 and 3.5 and lie on top of one another. Each adds a
        // quarter of cover, so the colour builds from 25 percent at the rim to about 68 percent in
        // the middle.
        disc(c, {12, 12}, 11.0 - i * 2.5);
    }
}

}  // namespace

// A painter may serve several names: canvas draws both "Canvas" and "SquareRatio", and "tabStore1"
// is the tab bar's bag at this strip's size. Changing such a painter changes every picture that
// uses it.
std::vector<PictureSpec> toolIcons() {
    return {
        {"Canvas", kToolSize, canvas},          {"SquareRatio", kToolSize, canvas},
        {"Background", kToolSize, landscape},
        {"Adjust", kToolSize, adjust},          {"layout", kToolSize, layout},
        {"Stickers", kToolSize, smiley},        {"Text", kToolSize, text},
        {"Music", kToolSize, note},             {"filter", kToolSize, filter},
        {"cut", kToolSize, scissors},           {"Speed", kToolSize, dial},
        {"ManageOrder", kToolSize, manage},
        {"None", kToolSize, none},              {"addvideo", kToolSize, plus},
        {"close", kSmallSize, close},           {"ExpandMore", kSmallSize, chevronDown},
        {"ExpandLess", kSmallSize, chevronUp},  {"newBadgeSmall", {10, 10}, newBadge},
        {"play", kToolSize, play},              {"pause", kToolSize, pause},
        {"exportplay", kToolSize, playInRing},  {"exportRestart", kToolSize, restart},
        {"ShareImageSaved", kToolSize, check},  {"ImageSelector", {30, 30}, selector},
        {"iTunes", kToolSize, songs},           {"Watermark12", kToolSize, watermark},
        {"ColorPicker", kToolSize, colourWheel}, {"ColorBackground", kToolSize, colourBands},
        {"BlurBackground", kToolSize, softRings},
        {"MusicVolume", kToolSize, speaker},    {"TrimClip", kToolSize, trimBrackets},
        {"Record", kToolSize, microphone},      {"PickerSearch", {120, 120}, searchTile},
        {"tabStore1", kToolSize, bagIcon},
    };
}

const PictureGroup registeredToolIcons(toolIcons);

}  // namespace pictures
