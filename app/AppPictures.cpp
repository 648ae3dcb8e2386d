/*
 * Draws the welcome pictures and the logo in code and takes any other picture from the catalogue.
 * The sized lookup finds a painter by name, gives it a fresh context and returns the result as an
 * image; nothing is cached here, so each call draws again. Painters lay shapes from back to front
 * over a gradient that fills the picture, so the order of their calls decides what is visible.
 * Most positions are fractions of the size, while some gaps, radii and line widths are fixed in
 * points.
 */
#include "app/AppPictures.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/PictureCatalogue.h"

namespace velta {

namespace {

using graphics::Color;
using graphics::Context;
using foundation::Rect;
using foundation::Size;

// Takes the colour as 0xRRGGBB: 0xFF8A65 gives 255, 138 and 101, each divided by 255. Opacity is a
// separate argument, and bits above the lowest 24 are ignored.
Color hex(uint32_t value, double alpha = 1) {
    return Color::rgba(((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, alpha);
}

// A vertical gradient in thin bands.
void gradient(Context& c, Size size, Color top, Color bottom) {
    constexpr int kBands = 96;
    double band = size.height / kBands;
    for (int i = 0; i < kBands; ++i) {
        // The colour is taken at the middle of each band, so t runs from 0.5/96 to 95.5/96 and the
        // two end colours are approached but not quite reached.
        double t = (i + 0.5) / kBands;
        c.setFillColor(Color::rgba(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                                   top.b + (bottom.b - top.b) * t, 1));
        // The extra half point makes each band overlap the next, which hides seams where a band
        // edge falls between pixels.
        c.fillRect({0, i * band, size.width, band + 0.5});
    }
}

void roundedRect(Context& c, Rect r, double radius, Color color) {
    graphics::Path path;
    path.addRoundedRect(r, radius);
    c.setFillColor(color);
    c.fillPath(path);
}

void circle(Context& c, foundation::Point centre, double radius, Color color) {
    c.setFillColor(color);
    c.fillEllipse({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
}

// Ten corners 36 degrees apart alternate between the outer and inner radius, giving five tips. The
// first is at -90 degrees, which points up because y grows downwards.
void star(Context& c, foundation::Point centre, double outer, double inner, Color color) {
    graphics::Path path;
    for (int i = 0; i < 10; ++i) {
        double angle = -M_PI / 2 + i * M_PI / 5;
        double r = i % 2 ? inner : outer;
        foundation::Point p{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
        if (i == 0) path.moveTo(p);
        else path.lineTo(p);
    }
    path.close();
    c.setFillColor(color);
    c.fillPath(path);
}

// A camera with a lens and a flash: the pocket studio.
void studio(Context& c, Size s) {
    gradient(c, s, hex(0xFF8A65), hex(0x7C4DFF));
    double w = s.width * 0.62, h = w * 0.7;
    Rect body{(s.width - w) / 2, (s.height - h) / 2, w, h};
    // The flash housing rises 0.14 h above the body and is 0.2 h tall, so its lowest 0.06 h lies
    // under the body. Drawn first, it looks attached.
    roundedRect(c, {body.origin.x + w * 0.3, body.origin.y - h * 0.14, w * 0.3, h * 0.2}, 10, hex(0xFFFFFF, 0.9));
    roundedRect(c, body, 28, hex(0xFFFFFF, 0.95));
    foundation::Point lens{s.width / 2, body.origin.y + h / 2};
    circle(c, lens, h * 0.34, hex(0x311B92));
    circle(c, lens, h * 0.24, hex(0x7C4DFF));
    circle(c, {lens.x - h * 0.08, lens.y - h * 0.08}, h * 0.06, hex(0xFFFFFF, 0.8));
    circle(c, {body.origin.x + w * 0.85, body.origin.y + h * 0.18}, h * 0.05, hex(0xFF7043));
}

// A photo with crop corners and sliders: editing tools.
void editing(Context& c, Size s) {
    gradient(c, s, hex(0x26C6DA), hex(0x1A237E));
    // The photo's height follows from the picture's width, and the sliders follow below it at
    // fixed distances, so the picture must be tall enough. At 300 x 500 the photo ends at 286 and
    // the last knob at 408.
    double w = s.width * 0.6, h = w * 1.2;
    Rect photo{(s.width - w) / 2, s.height * 0.14, w, h};
    roundedRect(c, photo, 12, hex(0xFFFFFF));
    Rect inner{photo.origin.x + 12, photo.origin.y + 12, w - 24, h - 24};
    roundedRect(c, inner, 6, hex(0xFFCA28));
    circle(c, {inner.origin.x + inner.size.width * 0.7, inner.origin.y + inner.size.height * 0.3}, w * 0.1,
           hex(0xFFF8E1));
    // The outline starts and ends at the lower corners of the inner picture, so the closed shape
    // fills everything below the ridge.
    graphics::Path hills;
    hills.moveTo({inner.origin.x, inner.origin.y + inner.size.height});
    hills.lineTo({inner.origin.x + inner.size.width * 0.35, inner.origin.y + inner.size.height * 0.55});
    hills.lineTo({inner.origin.x + inner.size.width * 0.6, inner.origin.y + inner.size.height * 0.8});
    hills.lineTo({inner.origin.x + inner.size.width * 0.8, inner.origin.y + inner.size.height * 0.62});
    hills.lineTo({inner.origin.x + inner.size.width, inner.origin.y + inner.size.height * 0.85});
    hills.lineTo({inner.origin.x + inner.size.width, inner.origin.y + inner.size.height});
    hills.close();
    c.setFillColor(hex(0x2E7D32));
    c.fillPath(hills);
    for (int i = 0; i < 3; ++i) {
        double y = photo.origin.y + h + 40 + i * 34;
        roundedRect(c, {s.width * 0.2, y, s.width * 0.6, 6}, 3, hex(0xFFFFFF, 0.5));
        // The knobs sit at 0.3, 0.5 and 0.7 of the width, inside the track, which spans 0.2 to
        // 0.8.
        circle(c, {s.width * (0.3 + 0.2 * i), y + 3}, 11, hex(0xFFFFFF));
    }
}

// A film strip with a play button: the video editor.
void video(Context& c, Size s) {
    gradient(c, s, hex(0xEC407A), hex(0x4A148C));
    double h = s.height * 0.3;
    // The strip reaches 10 points past both sides, so its ends are never seen.
    Rect strip{-10, (s.height - h) / 2, s.width + 20, h};
    c.setFillColor(hex(0x212121));
    c.fillRect(strip);
    for (double x = 0; x < s.width; x += 28) {
        roundedRect(c, {x + 6, strip.origin.y + 8, 14, 12}, 3, hex(0xFFFFFF, 0.85));
        roundedRect(c, {x + 6, strip.origin.y + h - 20, 14, 12}, 3, hex(0xFFFFFF, 0.85));
    }
    for (int i = 0; i < 3; ++i) {
        // Frames repeat every third of the width with 12 points between them: at 300 points each
        // is 88 wide, they start at 6, 106 and 206, and 6 points remain on the right.
        double fw = s.width / 3 - 12;
        roundedRect(c, {6 + i * (fw + 12), strip.origin.y + 30, fw, h - 60}, 6,
                    i == 1 ? hex(0xFF8A65) : hex(0x7E57C2));
    }
    foundation::Point centre{s.width / 2, s.height / 2};
    circle(c, centre, h * 0.28, hex(0xFFFFFF));
    graphics::Path play;
    double r = h * 0.14;
    // The triangle reaches 0.6 r to the left and r to the right, which puts the mean of its
    // corners close to the centre of the disc.
    play.moveTo({centre.x - r * 0.6, centre.y - r});
    play.lineTo({centre.x + r, centre.y});
    play.lineTo({centre.x - r * 0.6, centre.y + r});
    play.close();
    c.setFillColor(hex(0xD81B60));
    c.fillPath(play);
}

// Stickers scattered with white borders: custom stickers.
void stickers(Context& c, Size s) {
    gradient(c, s, hex(0xFFEE58), hex(0xFF7043));
    foundation::Point a{s.width * 0.32, s.height * 0.32}, b{s.width * 0.68, s.height * 0.5},
        d{s.width * 0.38, s.height * 0.68};
    // Each sticker is a white shape with a smaller coloured one on top; the difference is the
    // border, here 0.19 - 0.16 = 0.03 of the width.
    circle(c, a, s.width * 0.19, hex(0xFFFFFF));
    circle(c, a, s.width * 0.16, hex(0xFFD600));
    circle(c, {a.x - s.width * 0.05, a.y - s.width * 0.03}, s.width * 0.02, hex(0x3E2723));
    circle(c, {a.x + s.width * 0.05, a.y - s.width * 0.03}, s.width * 0.02, hex(0x3E2723));
    graphics::Path smile;
    // Both ends lie 0.2 radians below the horizontal through the centre.
    smile.addArc(a, s.width * 0.09, 0.2, M_PI - 0.2, true);
    c.setStrokeColor(hex(0x3E2723));
    c.setLineWidth(5);
    c.strokePath(smile);
    star(c, b, s.width * 0.2, s.width * 0.09, hex(0xFFFFFF));
    star(c, b, s.width * 0.16, s.width * 0.07, hex(0x7C4DFF));
    roundedRect(c, {d.x - s.width * 0.15, d.y - s.width * 0.1, s.width * 0.3, s.width * 0.2}, 18, hex(0xFFFFFF));
    roundedRect(c, {d.x - s.width * 0.13, d.y - s.width * 0.08, s.width * 0.26, s.width * 0.16}, 14, hex(0x00B8D4));
}

// Brush strokes in three colours: custom brushes.
void brushes(Context& c, Size s) {
    gradient(c, s, hex(0x263238), hex(0x000000));
    const uint32_t colours[] = {0xFF4081, 0x18FFFF, 0xEEFF41};
    for (int i = 0; i < 3; ++i) {
        graphics::Path stroke;
        double y = s.height * (0.3 + 0.2 * i);
        stroke.moveTo({s.width * 0.1, y});
        // One control point is 80 points above the start and the other 80 below, which bends the
        // stroke into an S. The widths fall from 26 to 20 to 14.
        stroke.curveTo({s.width * 0.35, y - 80}, {s.width * 0.6, y + 80}, {s.width * 0.9, y - 10});
        c.setStrokeColor(hex(colours[i]));
        c.setLineWidth(26 - 6 * i);
        c.setLineCap(graphics::LineCap::Round);
        c.strokePath(stroke);
    }
}

// A grid of photos: collages.
void collage(Context& c, Size s) {
    gradient(c, s, hex(0x66BB6A), hex(0x00695C));
    // The gap g is shared out by halves. For w = 280 the left photo is 150 wide, the right ones
    // start at 158 and are 122 wide, so they end exactly at 280 with 8 points between.
    double w = s.width * 0.7, x = (s.width - w) / 2, y = (s.height - w) / 2, g = 8;
    roundedRect(c, {x - g, y - g, w + 2 * g, w + 2 * g}, 16, hex(0xFFFFFF));
    roundedRect(c, {x, y, w * 0.55 - g / 2, w}, 8, hex(0xFFA726));
    roundedRect(c, {x + w * 0.55 + g / 2, y, w * 0.45 - g / 2, w * 0.5 - g / 2}, 8, hex(0x42A5F5));
    roundedRect(c, {x + w * 0.55 + g / 2, y + w * 0.5 + g / 2, w * 0.45 - g / 2, w * 0.5 - g / 2}, 8, hex(0xEC407A));
    circle(c, {x + w * 0.27, y + w * 0.35}, w * 0.1, hex(0xFFF3E0));
}

// The logo: a rounded tile with a bold V.
void logo(Context& c, Size s) {
    gradient(c, s, hex(0xFF4081), hex(0x7C4DFF));
    // Both arms are one path, so the corner at the bottom is a round join and not two overlapping
    // line ends.
    graphics::Path v;
    v.moveTo({s.width * 0.24, s.height * 0.26});
    v.lineTo({s.width * 0.5, s.height * 0.76});
    v.lineTo({s.width * 0.76, s.height * 0.26});
    c.setStrokeColor(hex(0xFFFFFF));
    c.setLineWidth(s.width * 0.12);
    c.setLineCap(graphics::LineCap::Round);
    c.setLineJoin(graphics::LineJoin::Round);
    c.strokePath(v);
}

}  // namespace

// The size matters only for names that have a painter. The result is nullptr when no drawing
// context can be made.
graphics::ImagePtr AppPictures::named(const std::string& name, Size size, double scale) {
    static const std::map<std::string, std::function<void(Context&, Size)>> painters = {
        {"welcome_0", studio},   {"welcome_1", editing}, {"welcome_2", video}, {"welcome_3", stickers},
        {"welcome_4", brushes},  {"welcome_5", collage}, {"logo", logo},
    };
    auto painter = painters.find(name);
    if (painter == painters.end()) return named(name, scale);  // the bundle's picture, at its own size
    auto context = Context::create(size, scale, true);
    if (!context) return nullptr;
    painter->second(*context, size);
    return context->makeImage();
}

graphics::ImagePtr AppPictures::named(const std::string& name, double scale) {
    return graphics::PictureCatalogue::shared().picture(name, scale);
}

}  // namespace velta
