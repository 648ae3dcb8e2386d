// The settings rows' icons, their switch in its two states, the disclosure
// chevron, and previews of the three alternate app icons.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Context;
using foundation::Size;

// The painters that begin with beginIcon give their points on a 24-unit grid, so this size can
// change without touching their coordinates. At 30 points one grid unit is 1.25 points.
constexpr Size kRowIcon{30, 30};

// A floppy disk. The outline cuts the top right corner by going from (17, 4) to (20, 7), and the
// final true closes it along the left side; the two boxes are the shutter and the label.
void autosave(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{4, 4}, {17, 4}, {20, 7}, {20, 20}, {4, 20}}, true);
    roundedBox(c, {8, 4, 8, 5}, 1, false);
    roundedBox(c, {7, 13, 10, 7}, 1, false);
}

void imageQuality(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 5, 18, 14}, 2, false);
    stroke(c, {{5, 17}, {10, 11}, {14, 15}, {16, 13}, {19, 17}});
    disc(c, {16, 9}, 1.6);
}

void videoQuality(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 6, 13, 12}, 2, false);
    stroke(c, {{16, 10}, {21, 7}, {21, 17}, {16, 14}});
}

// Two equal frames with a gap of 2 units around the grid's middle: the left one outlined, the
// right one filled, to tell the two clips apart.
void videoTransition(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 6, 8, 12}, 1.5, false);
    roundedBox(c, {13, 6, 8, 12}, 1.5, true);
}

void notification(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    graphics::Path bell;
    bell.moveTo({6, 17});
    bell.lineTo({6, 11});
    // The two curves meet at (12, 5) with level handles on both sides, (8.5, 5) and (15.5, 5), so
    // the dome has no kink at its top.
    bell.curveTo({6, 7}, {8.5, 5}, {12, 5});
    bell.curveTo({15.5, 5}, {18, 7}, {18, 11});
    bell.lineTo({18, 17});
    bell.close();
    c.strokePath(bell);
    stroke(c, {{4, 17}, {20, 17}});
    disc(c, {12, 20}, 1.6);
}

void vibrate(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {8, 3, 8, 18}, 2, false);
    stroke(c, {{4, 8}, {4, 16}});
    stroke(c, {{20, 8}, {20, 16}});
}

void appIcon(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 3, 7, 7}, 2, false);
    roundedBox(c, {14, 3, 7, 7}, 2, false);
    roundedBox(c, {3, 14, 7, 7}, 2, false);
    roundedBox(c, {14, 14, 7, 7}, 2, true);
}

void rate(Context& c, Size s, int) {
    beginIcon(c, s, 1.6);
    graphics::Path star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, beginning straight up because y grows downwards. Even
        // points lie 9 units out and odd ones 4, so i = 0 gives the tip (12, 3.5) and i = 5 the
        // bottom notch (12, 16.5). The lower tips reach only to about 19.8, which is why the
        // centre sits at 12.5 and not 12.
        double angle = -M_PI / 2 + i * M_PI / 5;
        double r = i % 2 ? 4 : 9;
        foundation::Point p{12 + r * std::cos(angle), 12.5 + r * std::sin(angle)};
        if (i == 0) star.moveTo(p);
        else star.lineTo(p);
    }
    star.close();
    c.strokePath(star);
}

void feedback(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    roundedBox(c, {3, 6, 18, 13}, 2, false);
    stroke(c, {{3.5, 7}, {12, 13}, {20.5, 7}});
}

void share(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    // The tray stays open between x = 8 and x = 16 so that the arrow's shaft can rise through it.
    stroke(c, {{8, 10}, {5, 10}, {5, 21}, {19, 21}, {19, 10}, {16, 10}});
    arrow(c, {12, 15}, {12, 3});
}

void terms(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    // Only the shield's right shoulder. The path below starts again at (12, 3), goes round the
    // left side and the bottom, and ends at (20, 12) where this line ends, so the two must keep
    // both end points in common.
    stroke(c, {{12, 3}, {20, 6}, {20, 12}}, false);
    graphics::Path shield;
    shield.moveTo({12, 3});
    shield.lineTo({4, 6});
    shield.lineTo({4, 12});
    shield.curveTo({4, 17}, {8, 20}, {12, 21});
    shield.curveTo({16, 20}, {20, 17}, {20, 12});
    c.strokePath(shield);
    stroke(c, {{8.5, 12}, {11, 14.5}, {15.5, 9.5}});
}

void whatsNew(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    stroke(c, {{12, 3}, {14.5, 9.5}, {21, 12}, {14.5, 14.5}, {12, 21}, {9.5, 14.5}, {3, 12}, {9.5, 9.5}}, true);
}

void version(Context& c, Size s, int) {
    beginIcon(c, s, 1.8);
    ring(c, {12, 12}, 9);
    stroke(c, {{12, 11}, {12, 17}});
    disc(c, {12, 7.5}, 1.3);
}

void disclosure(Context& c, Size s, int) {
    beginIcon(c, s, 2);
    // Has to follow beginIcon, which sets the icon's ink; set earlier, this grey would be lost.
    c.setStrokeColor(hex(0xc7c7cc));
    stroke(c, {{9, 5}, {16, 12}, {9, 19}});
}

// The toggle: a pill with its knob at the left (off) or right (on).
void toggle(Context& c, Size s, bool on) {
    // Works in the picture's own points, not on the grid, because the pill is wider than it is
    // high. A radius of half the height makes both ends full semicircles.
    graphics::Path pill;
    pill.addRoundedRect({0, 0, s.width, s.height}, s.height / 2);
    c.setFillColor(on ? hex(0xdd1d5b) : hex(0xe5e5ea));
    c.fillPath(pill);
    // Leaves 2 points around the knob. At 51 x 31 the knob is 27 wide and starts at x = 2 when off
    // and x = 22 when on, ending at 49.
    double knob = s.height - 4;
    double x = on ? s.width - knob - 2 : 2;
    c.setFillColor(hex(0xffffff));
    c.fillEllipse({x, 2, knob, knob});
}

// An alternate icon's preview: its own two colours behind the camera mark.
void iconPreview(Context& c, Size s, uint32_t from, uint32_t to) {
    graphics::Path tile;
    tile.addRoundedRect({0, 0, s.width, s.height}, s.width * 0.22);
    c.setFillColor(hex(from));
    c.fillPath(tile);
    // The second colour fills the triangle below the diagonal from the top right corner to the
    // bottom left one.
    graphics::Path half;
    half.moveTo({s.width, 0});
    half.lineTo({s.width, s.height});
    half.lineTo({0, s.height});
    half.close();
    // The triangle has square corners, so it is clipped to the rounded tile; without the clip its
    // colour would show outside the tile's corners. The restore lifts the clip again.
    c.save();
    c.clip(tile);
    c.setFillColor(hex(to));
    c.fillPath(half);
    c.restore();
    // The camera's body is centred and sized from the width: for a 60-point tile it is 33.6 wide
    // and about 24.2 high.
    double w = s.width * 0.56, h = w * 0.72;
    foundation::Rect body{(s.width - w) / 2, (s.height - h) / 2, w, h};
    graphics::Path camera;
    camera.addRoundedRect(body, h * 0.22);
    c.setFillColor(hex(0xffffff, 0.95));
    c.fillPath(camera);
    // The lens takes the first colour again, so it looks like a hole through the white body.
    c.setFillColor(hex(from));
    c.fillEllipse({s.width / 2 - h * 0.3, s.height / 2 - h * 0.3, h * 0.6, h * 0.6});
}

}  // namespace

// The two switch entries share one painter, with a small lambda fixing the state, and the four
// previews differ only in their colours. The store row borrows bagIcon, which also draws the store
// tab, so a change to the bag shows in both.
std::vector<PictureSpec> settingsIcons() {
    return {
        {"settingAutosave", kRowIcon, autosave},
        {"settingImageQuality", kRowIcon, imageQuality},
        {"settingVidoeQuality", kRowIcon, videoQuality},
        {"settingVidoeTransition", kRowIcon, videoTransition},
        {"settingNotification", kRowIcon, notification},
        {"settingStore", kRowIcon, bagIcon},
        {"SettingsVibrate", kRowIcon, vibrate},
        {"settingAppIcon", kRowIcon, appIcon},
        {"settingRateUs", kRowIcon, rate},
        {"settingFeedback", kRowIcon, feedback},
        {"settingShare", kRowIcon, share},
        {"settingTerms", kRowIcon, terms},
        {"settingWhatsNew", kRowIcon, whatsNew},
        {"settingVersion", kRowIcon, version},
        {"settingDisclosure", {24, 24}, disclosure},
        {"settingSwitchOn", {51, 31}, [](Context& c, Size s, int) { toggle(c, s, true); }},
        {"settingSwitchOff", {51, 31}, [](Context& c, Size s, int) { toggle(c, s, false); }},
        {"AppIcon", {60, 60}, [](Context& c, Size s, int) { iconPreview(c, s, 0x1c1c1e, 0xdd1d5b); }},
        {"AppIcon1", {60, 60}, [](Context& c, Size s, int) { iconPreview(c, s, 0xdd1d5b, 0x7c4dff); }},
        {"AppIcon2", {60, 60}, [](Context& c, Size s, int) { iconPreview(c, s, 0x1a237e, 0x26c6da); }},
        {"AppIcon3", {60, 60}, [](Context& c, Size s, int) { iconPreview(c, s, 0xff8a65, 0xffd54f); }},
    };
}

// Constructed during static initialisation, whose order between source files the language leaves
// open. The list function should therefore not lean on another file's run-time initialised
// globals; the constexpr sizes are ready in time.
const PictureGroup registeredSettingsIcons(settingsIcons);

}  // namespace pictures
