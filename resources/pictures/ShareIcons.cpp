// The share screen's target icons, drawn in the app's accent pink: save,
// schedule, grid, Instagram, Facebook, WhatsApp, Messenger and more.

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using foundation::Size;
using graphics::Context;

constexpr Size kShareSize{40, 40};

// The colours must come after beginIcon, which sets its own ink. Both are needed, since lines and
// rings use the stroke colour while discs use the fill colour. Painters call this first and then
// draw on the 24-unit grid.
void pinkIcon(Context& c, Size s) {
    beginIcon(c, s, 1.8);
    c.setStrokeColor(hex(0xdd1d5b));
    c.setFillColor(hex(0xdd1d5b));
}

void save(Context& c, Size s, int) {
    pinkIcon(c, s);
    // The arrow runs from its tail to its head, so it points down into the tray; the settings
    // row's share icon passes the ends the other way round.
    arrow(c, {12, 3}, {12, 15});
    stroke(c, {{4, 14}, {4, 20}, {20, 20}, {20, 14}});
}

void schedule(Context& c, Size s, int) {
    pinkIcon(c, s);
    roundedBox(c, {3, 5, 18, 16}, 2, false);
    stroke(c, {{3, 10}, {21, 10}});
    // The two binding rings straddle the calendar's top edge at y = 5, from 3 to 7.
    stroke(c, {{8, 3}, {8, 7}});
    stroke(c, {{16, 3}, {16, 7}});
    disc(c, {8, 15}, 1.3);
    disc(c, {13, 15}, 1.3);
}

void gridIcon(Context& c, Size s, int) {
    pinkIcon(c, s);
    roundedBox(c, {3, 3, 18, 18}, 2, false);
    // The frame is 18 units wide from 3, so lines at 9 and 15 cut it into equal thirds both ways.
    stroke(c, {{9, 3}, {9, 21}});
    stroke(c, {{15, 3}, {15, 21}});
    stroke(c, {{3, 9}, {21, 9}});
    stroke(c, {{3, 15}, {21, 15}});
}

void instagramIcon(Context& c, Size s, int) {
    pinkIcon(c, s);
    roundedBox(c, {3, 3, 18, 18}, 5, false);
    ring(c, {12, 12}, 4);
    disc(c, {17, 7}, 1.1);
}

void facebookIcon(Context& c, Size s, int) {
    pinkIcon(c, s);
    roundedBox(c, {3, 3, 18, 18}, 4, false);
    stroke(c, {{16, 7}, {14, 7}, {12.5, 8.5}, {12.5, 21}});
    stroke(c, {{9.5, 12}, {16, 12}});
}

void whatsApp(Context& c, Size s, int) {
    pinkIcon(c, s);
    ring(c, {12.5, 11.5}, 8.5);
    // The bubble's tail starts on the ring: (6, 17) lies about 8.5 units from the centre (12.5,
    // 11.5), which is the radius. Moving the ring means moving the tail.
    stroke(c, {{6, 17}, {3.5, 21}, {8, 19.5}});
    stroke(c, {{9, 9}, {10, 12}, {13, 15}, {16, 15.5}});
}

void messenger(Context& c, Size s, int) {
    pinkIcon(c, s);
    ring(c, {12, 11.5}, 8.5);
    stroke(c, {{7, 19}, {6, 22}, {9.5, 20}});
    stroke(c, {{7, 14}, {10.5, 10}, {13.5, 13}, {17, 9}});
}

void more(Context& c, Size s, int) {
    pinkIcon(c, s);
    disc(c, {6, 12}, 1.8);
    disc(c, {12, 12}, 1.8);
    disc(c, {18, 12}, 1.8);
}

}  // namespace

std::vector<PictureSpec> shareIcons() {
    return {
        {"ShareSave", kShareSize, save},          {"SchedulePink", kShareSize, schedule},
        {"GridPink", kShareSize, gridIcon},           {"ShareInsta", kShareSize, instagramIcon},
        {"ShareFb", kShareSize, facebookIcon},        {"ShareWhatapp", kShareSize, whatsApp},
        {"ShareFb_message", kShareSize, messenger}, {"ShareMore", kShareSize, more},
    };
}

const PictureGroup registeredShareIcons(shareIcons);

}  // namespace pictures
