// The nineteen brush stamps of the drawing screen ("BrushType1" ..
// "BrushType19"): soft and hard round tips, textured tips (speckle, spray,
// chalk) and shaped stamps (star, heart, leaf, snowflake ...), each in its
// own colours on transparency. The pattern brush repeats the stamp along
// the stroke, turned to the stroke's direction.

#include <cmath>
#include <cstdint>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Color;
using graphics::Context;
using foundation::Point;
using foundation::Size;

constexpr Size kBrushSize{64, 64};
// Stamps are drawn on a grid of 24 units, whose middle is 12, 12, although the picture itself is
// 64 by 64.
constexpr Point kCentre{12, 12};

// A small fixed random sequence, so the textures are the same every build.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed) {}
    double next() {
        // A linear congruential step; the unsigned overflow is well defined and acts as the
        // modulus of 2^32.
        state_ = state_ * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, as the low bits of such a generator vary least, and divides by
        // 2^24, so the result is at least 0 and always below 1.
        return (state_ >> 8) / double(1 << 24);
    }

private:
    uint32_t state_;
};

// A disc fading from `colour` at the centre to nothing at `radius`: many
// faint discs stacked, the smaller ones on top.
void softDisc(Context& c, Point o, double radius, Color colour, double hardness) {
    constexpr int kSteps = 24;
    for (int i = 0; i < kSteps; ++i) {
        // Radii shrink evenly from the full radius to a 24th of it. At hardness 0 the rim is
        // covered once at alpha 0.16 and the centre 24 times, which builds up to about 0.98.
        double r = radius * (1 - double(i) / kSteps);
        c.setFillColor(colour.withAlpha(i < kSteps * hardness ? 1.0 : 0.16));
        disc(c, o, r);
    }
}

Color white() { return Color::rgba(1, 1, 1, 1); }

// Corners alternate between the outer and inner radius, starting with an outer one straight up.
// Five points make ten corners, 36 degrees apart.
graphics::Path starPath(Point o, int points, double outer, double inner) {
    graphics::Path p;
    for (int i = 0; i < 2 * points; ++i) {
        double a = -M_PI / 2 + i * M_PI / points, r = i % 2 ? inner : outer;
        Point q{o.x + r * std::cos(a), o.y + r * std::sin(a)};
        if (i == 0) p.moveTo(q);
        else p.lineTo(q);
    }
    p.close();
    return p;
}

void speckles(Context& c, uint32_t seed, int count, double spread, double dot, Color colour) {
    // Each spot takes four draws, so an added or removed draw shifts every later spot and changes
    // the whole texture.
    Dice dice(seed);
    c.setFillColor(colour);
    for (int i = 0; i < count; ++i) {
        // Gaussian-ish spread: the mean of two draws leans to the centre.
        double a = 2 * M_PI * dice.next(), r = spread * (dice.next() + dice.next()) / 2;
        // Spot radii run from 0.5 to 1.5 times dot, so a spot at the edge reaches a little past
        // spread.
        disc(c, {kCentre.x + r * std::cos(a), kCentre.y + r * std::sin(a)}, dot * (0.5 + dice.next()));
    }
}

using Stamp = void (*)(Context&);

// The position decides the name: the first entry becomes "BrushType1". Add new stamps at the end,
// because inserting one renumbers those after it.
const Stamp kStamps[] = {
    [](Context& c) { softDisc(c, kCentre, 11, white(), 0); },
    [](Context& c) { c.setFillColor(white()); disc(c, kCentre, 10); },
    [](Context& c) { softDisc(c, kCentre, 11, hex(0xff4f8b), 0.3); },
    [](Context& c) { speckles(c, 7, 160, 10, 0.7, white()); },
    [](Context& c) { c.setFillColor(hex(0xffd54f)); c.fillPath(starPath(kCentre, 5, 11, 4.6)); },
    [](Context& c) {
        graphics::Path p;
        // Starts at the lower tip, goes up the left lobe to the notch at 12, 6.5 and returns down
        // the right, mirrored about x = 12.
        p.moveTo({12, 21});
        p.curveTo({2, 14}, {1, 8}, {4.5, 4.5});
        p.curveTo({8, 1.5}, {11, 3.5}, {12, 6.5});
        p.curveTo({13, 3.5}, {16, 1.5}, {19.5, 4.5});
        p.curveTo({23, 8}, {22, 14}, {12, 21});
        p.close();
        c.setFillColor(hex(0xff3b5c));
        c.fillPath(p);
    },
    [](Context& c) { c.setFillColor(white()); c.fillRect({3, 3, 18, 18}); },
    [](Context& c) { c.setStrokeColor(white()); c.setLineWidth(2.5); ring(c, kCentre, 8.5); },
    [](Context& c) { speckles(c, 19, 420, 11.5, 0.35, hex(0x80deea)); },
    [](Context& c) {
        softDisc(c, kCentre, 10, white(), 0.7);
        c.setBlendMode(graphics::BlendMode::Clear);  // holes in the chalk
        speckles(c, 31, 90, 10, 0.6, white());
        // Without this, whatever is drawn next in the same context would erase too.
        c.setBlendMode(graphics::BlendMode::Normal);
    },
    [](Context& c) {
        graphics::Path leaf;
        leaf.moveTo({3, 21});
        leaf.curveTo({3, 8}, {10, 3}, {21, 3});
        leaf.curveTo({21, 14}, {14, 21}, {3, 21});
        leaf.close();
        c.setFillColor(hex(0x66bb6a));
        c.fillPath(leaf);
        c.setStrokeColor(hex(0x2e7d32));
        c.setLineWidth(1);
        stroke(c, {{4, 20}, {17, 7}});
    },
    [](Context& c) {
        c.setStrokeColor(hex(0xe1f5fe));
        c.setLineWidth(1.6);
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3, ca = std::cos(a), sa = std::sin(a);
            stroke(c, {kCentre, {12 + 10 * ca, 12 + 10 * sa}});
            // Barbs branch off 6 units along each 10-unit arm, about 46 degrees to either side,
            // and are drawn as one line through m.
            Point m{12 + 6 * ca, 12 + 6 * sa};
            stroke(c, {{m.x + 3 * std::cos(a + 0.8), m.y + 3 * std::sin(a + 0.8)}, m,
                       {m.x + 3 * std::cos(a - 0.8), m.y + 3 * std::sin(a - 0.8)}});
        }
    },
    [](Context& c) {
        softDisc(c, kCentre, 8, hex(0xfff59d), 0);
        c.setFillColor(white());
        c.fillPath(starPath(kCentre, 4, 11, 2));
    },
    [](Context& c) { c.setFillColor(hex(0x4fc3f7)); fill(c, {{12, 2}, {20, 12}, {12, 22}, {4, 12}}); },
    [](Context& c) {
        c.setStrokeColor(white().withAlpha(0.9));
        c.setLineWidth(1.2);
        ring(c, kCentre, 9);
        c.setFillColor(white().withAlpha(0.25));
        disc(c, kCentre, 9);
        c.setFillColor(white());
        c.fillEllipse({7, 6, 4, 2.5});
    },
    [](Context& c) {
        c.setFillColor(white().withAlpha(0.25));
        // The squares overlap, so opacity rises inwards in steps, from 0.25 at the border to about
        // 0.68 where all four lie.
        for (double inset : {2.0, 4.0, 6.0, 8.0}) c.fillRect({inset, inset, 24 - 2 * inset, 24 - 2 * inset});
    },
    [](Context& c) {
        c.setFillColor(hex(0xf48fb1));
        for (int i = 0; i < 5; ++i) {
            double a = -M_PI / 2 + i * 2 * M_PI / 5;
            // Petals reach 10 units out and stop 1 short of the centre; the yellow disc drawn
            // afterwards covers that gap.
            disc(c, {12 + 5.5 * std::cos(a), 12 + 5.5 * std::sin(a)}, 4.5);
        }
        c.setFillColor(hex(0xffee58));
        disc(c, kCentre, 3);
    },
    [](Context& c) { c.setFillColor(hex(0xba68c8)); fill(c, {{12, 3}, {21.5, 20}, {2.5, 20}}); },
    [](Context& c) {
        c.setStrokeColor(white());
        c.setFillColor(white());
        c.setLineWidth(1.8);
        // Stems and beam are one line; the two ellipses below sit at its feet.
        stroke(c, {{9, 18}, {9, 4}, {19, 2}, {19, 16}});
        c.fillEllipse({3.5, 15.5, 6.5, 5});
        c.fillEllipse({13.5, 13.5, 6.5, 5});
    },
};

}  // namespace

std::vector<PictureSpec> brushPictures() {
    std::vector<PictureSpec> out;
    int n = 1;
    for (Stamp stamp : kStamps) {
        // The stamp is captured by value, as the painter runs after this loop has ended. beginIcon
        // comes first because the stamps rely on its grid.
        out.push_back({"BrushType" + std::to_string(n++), kBrushSize, [stamp](Context& c, Size s, int) {
                           beginIcon(c, s);
                           stamp(c);
                       }});
    }
    return out;
}

const PictureGroup registeredBrushPictures(brushPictures);

}  // namespace pictures
