// The home screens' entry pictures: the photo and video tools sheet
// ("9Cut" ... "VideoSpeed"), the second home's big entries ("Ridud Uvudar",
// "Video Editor", "SubCollage") and its small ones ("SubSelfie" ...
// "SubTools"). The tile behind brings its own colour, so each picture is a
// white sign on transparency, high in the square where the tile's title
// (at its bottom) leaves room.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {
namespace homeentries {  // inside the folder's unity batches, apart from the other groups' painters

using foundation::Point;
using foundation::Size;
using graphics::Context;

constexpr Size kEntrySize{120, 120};

// Sets the context for a 24-unit sign in white, centred across the square
// and a little above its upper third.
void sign(Context& c, Size s) {
    // For the 120-point square the sign is 43.2 points wide, starts at x 38.4 and covers y 12 to
    // 55.2, which keeps the lower half free. The offset is applied before beginIcon, while it
    // still counts in the picture's points.
    const double side = s.width * 0.36;
    c.translate((s.width - side) / 2, s.height * 0.28 - side / 2);
    beginIcon(c, {side, side}, 1.7);
    // White is set after beginIcon so that the painters draw with it; each painter therefore calls
    // sign() before anything else.
    c.setStrokeColor(graphics::Color::whiteColor());
    c.setFillColor(graphics::Color::whiteColor());
}

void nineCut(Context& c, Size s, int) {
    sign(c, s);
    // Boxes start at 2.5, 9.5 and 16.5 and are 5 wide, so the gaps are 2 and the margin is 2.5 on
    // every side.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) roundedBox(c, {2.5 + 7.0 * col, 2.5 + 7.0 * row, 5, 5}, 1, true);
}

void beauty(Context& c, Size s, int) {
    sign(c, s);
    // The face sits one unit left of the middle to make room for the sparkle, which spans x 16 to
    // 24.
    ring(c, {11, 12}, 8);
    disc(c, {8.5, 10.5}, 1);
    disc(c, {13.5, 10.5}, 1);
    stroke(c, {{8, 14.5}, {11, 16.5}, {14, 14.5}});
    fill(c, {{20, 1}, {21, 4}, {24, 5}, {21, 6}, {20, 9}, {19, 6}, {16, 5}, {19, 4}});
}

void mirror(Context& c, Size s, int) {
    sign(c, s);
    for (double y = 2; y < 22; y += 4) stroke(c, {{12, y}, {12, y + 2}});
    fill(c, {{9, 5}, {9, 19}, {2, 19}});
    stroke(c, {{15, 5}, {15, 19}, {22, 19}}, true);
}

void multiEdit(Context& c, Size s, int) {
    sign(c, s);
    roundedBox(c, {7, 2, 15, 12}, 2, false);
    // Only the left and bottom edges of the two sheets behind are drawn, as the front one would
    // cover the rest.
    stroke(c, {{4.5, 5.5}, {4.5, 16.5}, {17.5, 16.5}});
    stroke(c, {{2, 9}, {2, 21}, {15, 21}});
}

// Draws with the line width and colours already set, so the caller runs sign() first. The blades
// mirror each other about x 12 and cross at (12, 11).
void scissors(Context& c) {
    ring(c, {6.5, 17.5}, 3);
    ring(c, {17.5, 17.5}, 3);
    stroke(c, {{8.5, 15}, {19, 3}});
    stroke(c, {{15.5, 15}, {5, 3}});
}

void cutBold(Context& c, Size s, int) {
    sign(c, s);
    // Has to follow sign(), which sets its own width of 1.7.
    c.setLineWidth(2.4);
    scissors(c);
}

void pattern(Context& c, Size s, int) {
    sign(c, s);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Point o{5 + 7.0 * col, 5 + 7.0 * row};
            // Discs and rings alternate like a chessboard, with discs in the corners and the
            // middle. The rings have the smaller radius because their stroke also reaches
            // outwards.
            if ((row + col) % 2 == 0) disc(c, o, 2.6);
            else ring(c, o, 2.2);
        }
}

void scheduler(Context& c, Size s, int) {
    sign(c, s);
    roundedBox(c, {3, 5, 18, 16}, 2, false);
    stroke(c, {{3, 10}, {21, 10}});
    stroke(c, {{8, 2.5}, {8, 7}});
    stroke(c, {{16, 2.5}, {16, 7}});
    for (double x : {8.0, 12.0, 16.0})
        for (double y : {13.5, 17.5}) disc(c, {x, y}, 1);
}

// Shared by trim and editVideo, which call sign() first. The holes leave y 8.2 to 15.8 clear, and
// both draw their own marks inside that band.
void filmStrip(Context& c) {
    roundedBox(c, {2, 5, 20, 14}, 2, false);
    for (double x : {6.0, 10.0, 14.0, 18.0}) {
        disc(c, {x, 7.5}, 0.7);
        disc(c, {x, 16.5}, 0.7);
    }
}

void trim(Context& c, Size s, int) {
    sign(c, s);
    filmStrip(c);
    stroke(c, {{8, 10}, {6.5, 12}, {8, 14}});
    stroke(c, {{16, 10}, {17.5, 12}, {16, 14}});
}

void videoSpeed(Context& c, Size s, int) {
    sign(c, s);
    graphics::Path gauge;
    // With y pointing down, the angles from pi to 2 pi run over the top: from (3, 15) through (12,
    // 6) to (21, 15).
    gauge.addArc({12, 15}, 9, M_PI, 2 * M_PI, false);
    c.strokePath(gauge);
    for (double a : {1.25, 1.5, 1.75}) {
        // Each tick runs two units inwards from the arc; the middle one, at 1.5 pi, goes from (12,
        // 6) to (12, 8).
        const double t = a * M_PI;
        stroke(c, {{12 + 9 * std::cos(t), 15 + 9 * std::sin(t)}, {12 + 7 * std::cos(t), 15 + 7 * std::sin(t)}});
    }
    stroke(c, {{12, 15}, {17, 9}});
    disc(c, {12, 15}, 1.8);
}

// A photo with a mountain and the sun, a pencil across its corner.
void editPhoto(Context& c, Size s, int) {
    sign(c, s);
    roundedBox(c, {2, 4, 16, 14}, 2, false);
    stroke(c, {{2.5, 16}, {7.5, 10.5}, {11, 14}, {13, 12}, {17.5, 16.5}});
    disc(c, {13, 8}, 1.5);
    stroke(c, {{14, 21}, {21, 14}, {23, 16}, {16, 23}, {13.5, 23.5}}, true);
}

void editVideo(Context& c, Size s, int) {
    sign(c, s);
    filmStrip(c);
    fill(c, {{10, 9}, {15.5, 12}, {10, 15}});
}

void collage(Context& c, Size s, int) {
    sign(c, s);
    roundedBox(c, {2, 2, 20, 20}, 2.5, false);
    stroke(c, {{11, 2}, {11, 22}});
    // The line starts at the upright divider, so only the right side is split and the collage has
    // three cells.
    stroke(c, {{11, 13}, {22, 13}});
    disc(c, {6.5, 8}, 1.5);
}

void selfie(Context& c, Size s, int) {
    sign(c, s);
    roundedBox(c, {5, 1.5, 14, 21}, 3, false);
    ring(c, {12, 10}, 2.6);
    stroke(c, {{8, 18}, {9, 15.5}, {15, 15.5}, {16, 18}});
    disc(c, {12, 4}, 0.7);
}

void bgRemove(Context& c, Size s, int) {
    sign(c, s);
    ring(c, {12, 8.5}, 3.5);
    stroke(c, {{5, 21}, {5.5, 17}, {9, 14.5}, {15, 14.5}, {18.5, 17}, {19, 21}});
    // The dots end at y 3.3, clear of the head, whose ring has its top at 5.
    for (double x : {2.0, 7.0, 12.0, 17.0, 22.0}) disc(c, {x, 2.5}, 0.8);
}

void slideShow(Context& c, Size s, int) {
    sign(c, s);
    roundedBox(c, {2, 4, 20, 14}, 2, false);
    fill(c, {{10, 8}, {15.5, 11}, {10, 14}});
    for (double x : {8.0, 12.0, 16.0}) disc(c, {x, 21.5}, 1);
}

void tools(Context& c, Size s, int) {
    sign(c, s);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const foundation::Rect r{2.5 + 11.0 * col, 2.5 + 11.0 * row, 8, 8};
            // The last cell is a plus instead of a box, centred at (17.5, 17) and 8 units long
            // each way.
            if (row == 1 && col == 1) {
                stroke(c, {{17.5, 13}, {17.5, 21}});
                stroke(c, {{13.5, 17}, {21.5, 17}});
            } else {
                roundedBox(c, r, 2, false);
            }
        }
}

// The names are the keys the pictures are looked up by and also form their file names, so renaming
// an entry means changing the code that asks for it.
std::vector<PictureSpec> homeEntryPictures() {
    return {
        {"9Cut", kEntrySize, nineCut},          {"Beauty", kEntrySize, beauty},
        {"Mirror", kEntrySize, mirror},         {"MultiEdit", kEntrySize, multiEdit},
        {"CutBold", kEntrySize, cutBold},       {"PatternHome", kEntrySize, pattern},
        {"Scheduler", kEntrySize, scheduler},   {"Trim", kEntrySize, trim},
        {"VideoSpeed", kEntrySize, videoSpeed}, {"Ridud Uvudar", kEntrySize, editPhoto},
        {"Video Editor", kEntrySize, editVideo}, {"SubCollage", kEntrySize, collage},
        {"SubSelfie", kEntrySize, selfie},      {"BgRemove", kEntrySize, bgRemove},
        {"SubSlideShow", kEntrySize, slideShow}, {"SubTools", kEntrySize, tools},
    };
}

}  // namespace homeentries

// Registers the list during static initialisation. The function has internal linkage, so the
// pointer passed here is how builtInPictures() reaches it.
const PictureGroup registeredHomeEntryPictures(homeentries::homeEntryPictures);

}  // namespace

}  // namespace pictures
