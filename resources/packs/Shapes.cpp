/*
 * Computes the outlines of hearts, stars, bursts, bubbles, clouds and bolts as paths that the
 * caller then fills or strokes. The functions keep no state and do not call each other.
 * Coordinates treat y as growing downwards, so an angle of -pi/2 points up. Only the burst uses
 * random numbers, and their seed makes the result repeatable.
 */
#include "resources/packs/Shapes.h"

#include <algorithm>
#include <cmath>

#include "resources/packs/Random.h"

using foundation::Point;
using foundation::Rect;

namespace packs {

// The outline runs from the bottom tip up the left side to the notch and mirrors itself down the
// right. With size 100, s is 50: the tip lies 47.5 below the centre, the notch 27.5 above it.
graphics::Path Shapes::heart(Point c, double size) {
    const double s = size / 2;
    graphics::Path p;
    p.moveTo({c.x, c.y + s * 0.95});
    p.curveTo({c.x - s * 0.35, c.y + s * 0.62}, {c.x - s * 1.0, c.y + s * 0.2}, {c.x - s * 1.0, c.y - s * 0.3});
    p.curveTo({c.x - s * 1.0, c.y - s * 0.85}, {c.x - s * 0.3, c.y - s * 1.0}, {c.x, c.y - s * 0.55});
    p.curveTo({c.x + s * 0.3, c.y - s * 1.0}, {c.x + s * 1.0, c.y - s * 0.85}, {c.x + s * 1.0, c.y - s * 0.3});
    p.curveTo({c.x + s * 1.0, c.y + s * 0.2}, {c.x + s * 0.35, c.y + s * 0.62}, {c.x, c.y + s * 0.95});
    p.close();
    return p;
}

graphics::Path Shapes::star(Point c, double outer, double inner, int points, double rotation) {
    graphics::Path p;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and inner corners alternate at steps of pi / points, so five points put a vertex
        // every 36 degrees, starting with a tip straight up.
        double angle = rotation - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        Point q{c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.close();
    return p;
}

graphics::Path Shapes::burst(Point c, double width, double height, int spikes, unsigned seed) {
    Random random(seed);
    graphics::Path p;
    const double rx = width / 2, ry = height / 2;
    for (int i = 0; i < spikes * 2; ++i) {
        // The angle is drawn before the radius, and swapping the two would change the shape for a
        // given seed. The shift of up to 0.08 either way keeps neighbours in order while pi /
        // spikes exceeds 0.16, which holds up to 19 spikes.
        double angle = -M_PI / 2 + i * M_PI / spikes + random.range(-0.08, 0.08);
        // The two ranges do not overlap, so a tip always reaches further out than a notch, and no
        // vertex leaves the ellipse.
        double k = (i % 2 == 0) ? random.range(0.9, 1.0) : random.range(0.62, 0.72);
        Point q{c.x + rx * k * std::cos(angle), c.y + ry * k * std::sin(angle)};
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.close();
    return p;
}

graphics::Path Shapes::speechBubble(const Rect& body, Point tip) {
    graphics::Path p;
    p.addRoundedRect(body, std::min(body.width(), body.height()) * 0.35);
    const double baseHalf = body.width() * 0.09;
    // Keeps the middle of the tail's root in the central half of the body: for x from 0 to 200 it
    // stays between 50 and 150, however far sideways the tip lies.
    double baseX = std::clamp(tip.x, body.minX() + body.width() * 0.25, body.maxX() - body.width() * 0.25);
    // The root sits 2 inside the edge so that tail and body overlap. The tail is a separate
    // subpath, not merged into the body's outline.
    double baseY = tip.y > body.midY() ? body.maxY() - 2 : body.minY() + 2;
    p.moveTo({baseX - baseHalf, baseY});
    p.quadCurveTo({baseX - baseHalf * 0.3, (baseY + tip.y) / 2}, tip);
    p.quadCurveTo({baseX + baseHalf * 0.6, (baseY + tip.y) / 2}, {baseX + baseHalf, baseY});
    p.close();
    return p;
}

graphics::Path Shapes::cloud(const Rect& body) {
    graphics::Path p;
    const double w = body.width(), h = body.height();
    const double lobes[][3] = {{0.25, 0.55, 0.25}, {0.42, 0.35, 0.28}, {0.62, 0.33, 0.27},
                               {0.77, 0.55, 0.23}, {0.5, 0.62, 0.3}};
    for (const auto& l : lobes) {
        // Each row holds centre x, centre y and radius as fractions. The radius follows the
        // shorter side, so a wide body does not stretch the lobes: at 200 x 100 the first gets
        // 0.25 * 100 * 1.4 = 35.
        double r = l[2] * std::min(w, h) * 1.4;
        p.addEllipse(Rect(body.origin.x + l[0] * w - r, body.origin.y + l[1] * h - r * 0.8, 2 * r, 1.6 * r));
    }
    return p;
}

graphics::Path Shapes::lightning(const Rect& b) {
    // Maps fractions of the box to points. The bolt uses the full height but only 0.12 to 0.88 of
    // the width.
    auto at = [&](double fx, double fy) { return Point{b.origin.x + fx * b.width(), b.origin.y + fy * b.height()}; };
    graphics::Path p;
    p.moveTo(at(0.58, 0.0));
    p.lineTo(at(0.12, 0.56));
    p.lineTo(at(0.45, 0.56));
    p.lineTo(at(0.32, 1.0));
    p.lineTo(at(0.88, 0.4));
    p.lineTo(at(0.55, 0.4));
    p.lineTo(at(0.78, 0.0));
    p.close();
    return p;
}

}  // namespace packs
