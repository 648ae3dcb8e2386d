/*
 * Paints the template pictures on fresh canvases, with sizes worked out from the picture's own
 * width and height so that they keep their look at different resolutions. Confetti comes from a
 * seeded generator, whose order of draws decides the result. Frames, masks and lights are filled
 * shapes or gradients, while the scene is borrowed from SampleScene and resized.
 */
#include "resources/packs/TemplatePictures.h"

#include <algorithm>
#include <cmath>

#include "resources/packs/Gradient.h"
#include "resources/packs/Pictures.h"
#include "resources/packs/Random.h"
#include "resources/packs/SampleScene.h"
#include "resources/packs/Shapes.h"

using foundation::Point;
using foundation::Rect;
using graphics::Color;

namespace packs {

namespace {

const Color kConfettiColours[] = {Color::rgba(0.98, 0.33, 0.45), Color::rgba(1.0, 0.78, 0.2),
                                  Color::rgba(0.25, 0.7, 0.95),  Color::rgba(0.45, 0.85, 0.45),
                                  Color::rgba(0.7, 0.45, 0.95),  Color::rgba(1, 1, 1)};

// How close (0 at an edge, 1 in the middle) a point lies to the middle.
double inwardness(Point p, double width, double height) {
    // In a 540 x 675 picture the point (54, 300) gives 0.2 across and 0.89 down, so it counts as
    // 0.2, near an edge.
    double dx = std::min(p.x, width - p.x) / (width / 2), dy = std::min(p.y, height - p.y) / (height / 2);
    return std::min(dx, dy);
}

// Colour, angle and shape are drawn from random in this order; reordering them changes the picture
// a seed gives. The shapes are laid around the origin, so each piece turns about its own centre.
void confettiPiece(graphics::Context& c, Random& random, Point at, double size) {
    c.setFillColor(kConfettiColours[random.below(6)]);
    c.save();
    c.translate(at.x, at.y);
    c.rotate(random.range(0, 2 * M_PI));
    switch (random.below(3)) {
        case 0: c.fillRect(Rect(-size / 2, -size / 5, size, size / 2.5)); break;
        case 1: c.fillEllipse(Rect(-size / 3, -size / 3, size / 1.5, size / 1.5)); break;
        default: c.fillPath(Shapes::star({0, 0}, size / 2, size / 4.5, 5)); break;
    }
    c.restore();
}

}  // namespace

graphics::ImagePtr TemplatePictures::confetti(int width, int height, unsigned seed) {
    auto c = Pictures::canvas(width, height, false);
    Random random(seed);
    const double unit = std::min(width, height) / 18.0;
    // Points up to 0.3 inward are kept, those beyond 0.4 are dropped, and the random limit between
    // leaves a ragged edge. The cap on tries ends the loop even if fewer than 140 pieces were
    // placed.
    for (int placed = 0, tries = 0; placed < 140 && tries < 5000; ++tries) {
        Point p{random.range(0, width), random.range(0, height)};
        if (inwardness(p, width, height) > 0.3 + 0.1 * random.unit()) continue;
        confettiPiece(*c, random, p, unit * random.range(0.6, 1.4));
        ++placed;
    }
    return c->makeImage();
}

graphics::ImagePtr TemplatePictures::frame(int width, int height, double border, Color color) {
    auto c = Pictures::canvas(width, height, false);
    graphics::Path shape;
    shape.addRect(Rect(0, 0, width, height));
    // Even-odd filling leaves the doubly covered inner rectangle empty. A border of 40 in a 540
    // square gives a window 460 wide, with corners of radius 24; the shadow softens the window's
    // edge.
    shape.addRoundedRect(Rect(border, border, width - 2 * border, height - 2 * border), border * 0.6);
    c->setShadow({0, 0}, border * 0.4, Color::rgba(0, 0, 0, 0.45));
    c->setFillColor(color);
    c->fillPath(shape, graphics::FillRule::EvenOdd);
    return c->makeImage();
}

graphics::ImagePtr TemplatePictures::mask(MaskShape shape, int width, int height) {
    auto c = Pictures::canvas(width, height, false);
    c->setFillColor(Color::black());
    const Point centre{width / 2.0, height / 2.0};
    const double side = std::min(width, height);
    switch (shape) {
        // Heart and star fit the shorter side and stay whole in an oblong picture, while the
        // circle stretches into an ellipse.
        case MaskShape::Heart: c->fillPath(Shapes::heart({centre.x, centre.y - side * 0.02}, side * 0.98)); break;
        case MaskShape::Star: c->fillPath(Shapes::star(centre, side / 2, side / 4.2, 5)); break;
        case MaskShape::Circle: c->fillEllipse(Rect(0, 0, width, height)); break;
    }
    return c->makeImage();
}

graphics::ImagePtr TemplatePictures::scene(int width, int height) {
    return Pictures::thumbnail(*SampleScene::draw(std::max(width, height)), width, height);
}

graphics::ImagePtr TemplatePictures::light(int width, int height) {
    auto c = Pictures::canvas(width, height, true);
    c->setFillColor(Color::black());
    c->fillAll();
    const Rect all(0, 0, width, height);
    const double side = std::max(width, height);
    auto glow = [&](Point p, double r, Color colour) {
        Gradient::radial(*c, all, p, r, {{0, colour}, {0.5, colour.withAlpha(colour.a * 0.4)}, {1, colour.withAlpha(0)}},
                         GradientMix::Screen, 1.3);
    };
    glow({width * 0.05, height * 0.15}, side * 0.55, Color::rgba(1, 0.55, 0.15));
    glow({width * 0.95, height * 0.85}, side * 0.45, Color::rgba(0.95, 0.25, 0.6, 0.9));
    glow({width * 0.2, height * 0.1}, side * 0.2, Color::rgba(1, 0.92, 0.7));
    return c->makeImage();
}

}  // namespace packs
