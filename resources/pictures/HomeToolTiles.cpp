// The home screens' tool pictures, one white sign per tool on the 24-unit
// grid, shown two ways:
// - the more-tools screen's tiles ("nhCamera" ... "nhAdd Music"): a coloured
//   card, a lighter band across it, and the sign centred (the tile's title
//   sits under the picture);
// - the more-tools one-time sheets ("HomeInstruction9Cut" ...): the tool's
//   card, wider, named after the key the sheet sets; the photo editor's
//   help sheet ("ImageEditorHelp") is drawn the same way;
// - the entries of the tools sheet ("9Cut" ... "VideoSpeed") and of the
//   second home ("Ridud Uvudar", "Video Editor", "SubCollage", "SubSelfie"
//   ... "SubTools"): the tile behind brings its own colour, so the sign
//   stands alone on transparency, high in the square where the title (at
//   the tile's bottom) leaves room.

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {
namespace hometiles {  // inside the folder's unity batches, apart from the other groups' painters

using graphics::Context;
using foundation::Point;
using foundation::Size;

using Sign = void (*)(Context&);

constexpr Size kTileSize{120, 120};
constexpr Size kSheetSize{280, 160};
constexpr double kSignLine = 1.7;

void white(Context& c, Size side, double lineWidth) {
    beginIcon(c, side, lineWidth);
    c.setStrokeColor(graphics::Color::whiteColor());
    c.setFillColor(graphics::Color::whiteColor());
}

// The card, then the context set for a 24-unit sign in white over its middle.
void card(Context& c, Size s, uint32_t colour) {
    c.setFillColor(hex(colour));
    c.fillRect({0, 0, s.width, s.height});
    c.setFillColor(graphics::Color::rgba(1, 1, 1, 0.14));
    c.fillPath(polyline({{0, s.height * 0.55}, {s.width, s.height * 0.2}, {s.width, s.height * 0.5}, {0, s.height}},
                        true));
    const double side = std::min(s.width, s.height) * 0.5;
    c.translate((s.width - side) / 2, (s.height - side) / 2);
    white(c, {side, side}, kSignLine);
}

// The context set for a 24-unit sign in white, centred across the square
// and a little above its upper third.
void alone(Context& c, Size s, double lineWidth) {
    const double side = s.width * 0.36;
    c.translate((s.width - side) / 2, s.height * 0.28 - side / 2);
    white(c, {side, side}, lineWidth);
}

// ---- Signs

void camera(Context& c) {
    roundedBox(c, {3, 7, 18, 13}, 3, false);
    stroke(c, {{8, 7}, {9.5, 4}, {14.5, 4}, {16, 7}});
    ring(c, {12, 13.5}, 3.6);
}

void squareFit(Context& c) {
    stroke(c, {{6, 2}, {6, 18}, {22, 18}});
    stroke(c, {{2, 6}, {18, 6}, {18, 22}});
}

void freestyle(Context& c) {
    roundedBox(c, {3, 4, 11, 9}, 1.5, false);
    roundedBox(c, {10, 11, 11, 9}, 1.5, false);
    disc(c, {17, 6}, 2.2);
}

void bgRemove(Context& c) {
    ring(c, {12, 8.5}, 3.5);
    stroke(c, {{5, 21}, {5.5, 17}, {9, 14.5}, {15, 14.5}, {18.5, 17}, {19, 21}});
    for (double x : {2.0, 7.0, 12.0, 17.0, 22.0}) disc(c, {x, 2.5}, 0.8);
}

void slideShow(Context& c) {
    roundedBox(c, {2, 4, 20, 14}, 2, false);
    fill(c, {{10, 8}, {15.5, 11}, {10, 14}});
    stroke(c, {{6, 21}, {18, 21}});
}

void grids(Context& c) {
    roundedBox(c, {3, 3, 18, 18}, 2, false);
    stroke(c, {{9, 3}, {9, 21}});
    stroke(c, {{15, 3}, {15, 21}});
    stroke(c, {{3, 9}, {21, 9}});
    stroke(c, {{3, 15}, {21, 15}});
}

void retouch(Context& c) {
    fill(c, {{12, 2}, {14, 10}, {22, 12}, {14, 14}, {12, 22}, {10, 14}, {2, 12}, {10, 10}});
    disc(c, {19.5, 4.5}, 1.5);
}

void mirror(Context& c) {
    for (double y = 2; y < 22; y += 4) stroke(c, {{12, y}, {12, y + 2}});
    fill(c, {{9, 5}, {9, 19}, {2, 19}});
    stroke(c, {{15, 5}, {15, 19}, {22, 19}}, true);
}

void cutout(Context& c) {
    ring(c, {6.5, 17.5}, 3);
    ring(c, {17.5, 17.5}, 3);
    stroke(c, {{8.5, 15}, {19, 3}});
    stroke(c, {{15.5, 15}, {5, 3}});
}

void multiEdit(Context& c) {
    roundedBox(c, {7, 2, 15, 12}, 2, false);
    stroke(c, {{4.5, 5.5}, {4.5, 16.5}, {17.5, 16.5}});
    stroke(c, {{2, 9}, {2, 21}, {15, 21}});
}

void scheduler(Context& c) {
    roundedBox(c, {3, 5, 18, 16}, 2, false);
    stroke(c, {{3, 10}, {21, 10}});
    stroke(c, {{8, 2.5}, {8, 7}});
    stroke(c, {{16, 2.5}, {16, 7}});
    for (double x : {8.0, 12.0, 16.0})
        for (double y : {13.5, 17.5}) disc(c, {x, y}, 1);
}

void pattern(Context& c) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Point o{5 + 7.0 * col, 5 + 7.0 * row};
            if ((row + col) % 2 == 0) disc(c, o, 2.6);
            else ring(c, o, 2.2);
        }
}

void filmStrip(Context& c) {
    roundedBox(c, {2, 5, 20, 14}, 2, false);
    for (double x : {5.0, 9.0, 13.0, 17.0}) {
        disc(c, {x + 1, 7.5}, 0.7);
        disc(c, {x + 1, 16.5}, 0.7);
    }
}

void trim(Context& c) {
    filmStrip(c);
    stroke(c, {{8, 10}, {6.5, 12}, {8, 14}});
    stroke(c, {{16, 10}, {17.5, 12}, {16, 14}});
}

void crop(Context& c) {
    squareFit(c);
    stroke(c, {{10, 14}, {14, 10}});
}

// A gauge with three marks over its needle, open at the bottom.
void speed(Context& c) {
    graphics::Path gauge;
    gauge.addArc({12, 15}, 9, M_PI, 2 * M_PI, true);
    c.strokePath(gauge);
    for (double turn : {1.25, 1.5, 1.75}) {
        const double a = turn * M_PI;
        stroke(c, {{12 + 9 * std::cos(a), 15 + 9 * std::sin(a)}, {12 + 6.5 * std::cos(a), 15 + 6.5 * std::sin(a)}});
    }
    stroke(c, {{12, 15}, {17, 9}});
    disc(c, {12, 15}, 1.8);
}

void addMusic(Context& c) {
    stroke(c, {{9, 17}, {9, 4}, {19, 2}, {19, 15}});
    disc(c, {6.5, 17.5}, 2.7);
    disc(c, {16.5, 15.5}, 2.7);
}

void nineCut(Context& c) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) roundedBox(c, {2.5 + 7.0 * col, 2.5 + 7.0 * row, 5, 5}, 1, true);
}

void beauty(Context& c) {
    ring(c, {11, 12}, 8);
    disc(c, {8.5, 10.5}, 1);
    disc(c, {13.5, 10.5}, 1);
    stroke(c, {{8, 14.5}, {11, 16.5}, {14, 14.5}});
    fill(c, {{20, 1}, {21, 4}, {24, 5}, {21, 6}, {20, 9}, {19, 6}, {16, 5}, {19, 4}});
}

// A photo with a hill and the sun, a pencil across its corner.
void editPhoto(Context& c) {
    roundedBox(c, {2, 4, 16, 14}, 2, false);
    stroke(c, {{2.5, 16}, {7.5, 10.5}, {11, 14}, {13, 12}, {17.5, 16.5}});
    disc(c, {13, 8}, 1.5);
    stroke(c, {{14, 21}, {21, 14}, {23, 16}, {16, 23}, {13.5, 23.5}}, true);
}

// The photo over the editor's tool strip: three tools, the middle one chosen.
void photoEditorHelp(Context& c) {
    roundedBox(c, {3, 1.5, 18, 13}, 2, false);
    stroke(c, {{3.5, 12.5}, {8.5, 7.5}, {12, 11}, {14, 9}, {20.5, 13.5}});
    disc(c, {15.5, 5.5}, 1.4);
    ring(c, {5, 20}, 2.4);
    disc(c, {12, 20}, 2.8);
    ring(c, {19, 20}, 2.4);
}

void editVideo(Context& c) {
    filmStrip(c);
    fill(c, {{10, 9}, {15.5, 12}, {10, 15}});
}

void collage(Context& c) {
    roundedBox(c, {2, 2, 20, 20}, 2.5, false);
    stroke(c, {{11, 2}, {11, 22}});
    stroke(c, {{11, 13}, {22, 13}});
    disc(c, {6.5, 8}, 1.5);
}

// A phone with the person on its screen and the front camera above.
void selfie(Context& c) {
    roundedBox(c, {5, 1.5, 14, 21}, 3, false);
    ring(c, {12, 10}, 2.6);
    stroke(c, {{8, 18}, {9, 15.5}, {15, 15.5}, {16, 18}});
    disc(c, {12, 4}, 0.7);
}

// Three tiles and a plus: more tools.
void tools(Context& c) {
    roundedBox(c, {2.5, 2.5, 8, 8}, 2, false);
    roundedBox(c, {13.5, 2.5, 8, 8}, 2, false);
    roundedBox(c, {2.5, 13.5, 8, 8}, 2, false);
    stroke(c, {{17.5, 13}, {17.5, 21}});
    stroke(c, {{13.5, 17}, {21.5, 17}});
}

// ---- Pictures

// A tool's card: a more-tools tile, or wider, its one-time sheet's picture.
PictureSpec toolCard(const char* name, Size size, uint32_t colour, Sign sign) {
    return {name, size, [colour, sign](Context& c, Size s, int) {
                card(c, s, colour);
                sign(c);
            }};
}

PictureSpec entry(const char* name, Sign sign, double lineWidth = kSignLine) {
    return {name, kTileSize, [sign, lineWidth](Context& c, Size s, int) {
                alone(c, s, lineWidth);
                sign(c);
            }};
}

// The more-tools tiles, with the key of each tool's one-time sheet.
struct Tool {
    const char* tile;
    const char* sheetKey;  // empty for a tool without a sheet
    uint32_t colour;
    Sign sign;
};

const Tool kTools[] = {
    {"nhCamera", "", 0x5b5fc7, camera},
    {"nhEdit Crop", "", 0x2f80ed, squareFit},
    {"nhFreestyle", "", 0xf2994a, freestyle},
    {"nhBgErase", "", 0x27ae60, bgRemove},
    {"nhSlideShow", "", 0xeb5757, slideShow},
    {"nhGridsTool", "HomeInstruction9Cut", 0x9b51e0, grids},
    {"nhRetouch", "HomeInstructionBeauty", 0xd6589c, retouch},
    {"nhMirror", "HomeInstructionMirror", 0x219ebc, mirror},
    {"nhCutout", "HomeInstructionCutout", 0xf2c94c, cutout},
    {"nhMultiEdit", "HomeInstructionMultiEdit", 0x56ccf2, multiEdit},
    {"nhScheduler", "HomeInstructionPostScheduler", 0x6fcf97, scheduler},
    {"nhPattern", "HomeInstructionBackPattern", 0xbb6bd9, pattern},
    {"nhTrim", "HomeInstructionTrim", 0xdd1d5b, trim},
    {"nhCrop", "HomeInstructionCrop", 0xc2185b, crop},
    {"nhSpeed", "HomeInstructionSpeed", 0xad1457, speed},
    {"nhAdd Music", "HomeInstructionAddMusic", 0x880e4f, addMusic},
};

std::vector<PictureSpec> homeToolTiles() {
    std::vector<PictureSpec> specs;
    for (const auto& tool : kTools) specs.push_back(toolCard(tool.tile, kTileSize, tool.colour, tool.sign));
    return specs;
}

// The more-tools screen's one-time sheets, named by the key each sets, and
// the photo editor's help sheet.
std::vector<PictureSpec> instructionSheets() {
    std::vector<PictureSpec> specs;
    for (const auto& tool : kTools)
        if (*tool.sheetKey) specs.push_back(toolCard(tool.sheetKey, kSheetSize, tool.colour, tool.sign));
    specs.push_back(toolCard("ImageEditorHelp", kSheetSize, 0x2f80ed, photoEditorHelp));
    return specs;
}

std::vector<PictureSpec> homeEntries() {
    return {
        entry("9Cut", nineCut),           entry("Beauty", beauty),
        entry("Mirror", mirror),          entry("MultiEdit", multiEdit),
        entry("CutBold", cutout, 2.4),    entry("PatternHome", pattern),
        entry("Scheduler", scheduler),    entry("Trim", trim),
        entry("VideoSpeed", speed),       entry("Ridud Uvudar", editPhoto),
        entry("Video Editor", editVideo), entry("SubCollage", collage),
        entry("SubSelfie", selfie),       entry("BgRemove", bgRemove),
        entry("SubSlideShow", slideShow), entry("SubTools", tools),
    };
}

}  // namespace hometiles

const PictureGroup registeredHomeToolTiles(hometiles::homeToolTiles);
const PictureGroup registeredHomeEntries(hometiles::homeEntries);
const PictureGroup registeredInstructionSheets(hometiles::instructionSheets);

}  // namespace

}  // namespace pictures
