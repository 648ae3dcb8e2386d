/*
 * Paints one square picture back to front and returns it as an image. SampleScene::draw makes a
 * canvas and passes it through five layer functions, which state their positions as fractions of
 * the side length s, so the composition keeps its proportions at every size. The layers share only
 * the context, whose colours and line settings persist between calls, so each layer sets the
 * colours it needs before it draws. The order of calls matters because later layers cover earlier
 * ones.
 */
#include "resources/packs/SampleScene.h"

#include <cmath>

#include "resources/packs/Gradient.h"
#include "resources/packs/Pictures.h"
#include "resources/packs/Shapes.h"

using foundation::Point;
using foundation::Rect;
using graphics::Color;

namespace packs {

namespace {

Color sceneRgb(int r, int g, int b) { return Color::rgba(r / 255.0, g / 255.0, b / 255.0); }

// A ridge line across the picture: y = base + sum of a few sines, closed downwards.
graphics::Path ridge(double side, double base, double amplitude, double phase) {
    // The outline starts at the bottom left corner, follows 41 ridge points from x = 0 to x = side
    // and ends at the bottom right, so a fill covers everything below the line.
    graphics::Path p;
    p.moveTo({0, side});
    for (int i = 0; i <= 40; ++i) {
        double x = side * i / 40.0, t = x / side;
        // The weights add up to 1.35, so y stays within 1.35 * amplitude of base: with base 48 and
        // amplitude 5 the ridge lies between 41.25 and 54.75. Because t runs from 0 to 1 whatever
        // the side, the profile is the same at every size.
        double y = base + amplitude * (std::sin(t * 7.0 + phase) * 0.6 + std::sin(t * 13.0 + phase * 2) * 0.25 +
                                       std::sin(t * 3.0 - phase) * 0.5);
        p.lineTo({x, y});
    }
    p.lineTo({side, side});
    p.close();
    return p;
}

void drawSky(graphics::Context& c, double s) {
    Gradient::linear(c, Rect(0, 0, s, s), {0, 0}, {0, s * 0.6},
                     {{0, sceneRgb(74, 144, 226)}, {0.65, sceneRgb(160, 205, 240)}, {1, sceneRgb(255, 214, 170)}});
    // The last stop has alpha 0, so the glow fades into the sky instead of ending in a visible
    // rim.
    Gradient::radial(c, Rect(0, 0, s, s), {s * 0.72, s * 0.3}, s * 0.35,
                     {{0, sceneRgb(255, 250, 220)}, {0.25, Color::rgba(1, 0.9, 0.6, 0.6)}, {1, Color::rgba(1, 0.8, 0.5, 0)}});
    c.setFillColor(sceneRgb(255, 247, 215));
    // The disc is centred on the glow: 0.66 + 0.12 / 2 = 0.72 and 0.24 + 0.12 / 2 = 0.3.
    c.fillEllipse(Rect(s * 0.66, s * 0.24, s * 0.12, s * 0.12));
}

void drawLand(graphics::Context& c, double s) {
    // The far ridge comes first, since the nearer green one, based lower at 0.6, has to cover its
    // foot.
    c.setFillColor(sceneRgb(120, 110, 170));
    c.fillPath(ridge(s, s * 0.48, s * 0.05, 0.3));
    c.setFillColor(sceneRgb(70, 140, 90));
    c.fillPath(ridge(s, s * 0.6, s * 0.03, 1.7));
    // The water band ends at 0.78, exactly where the meadow band begins, so no ridge colour shows
    // between them.
    Gradient::linear(c, Rect(0, s * 0.68, s, s * 0.1), {0, s * 0.68}, {0, s * 0.78},
                     {{0, sceneRgb(90, 170, 220)}, {1, sceneRgb(40, 110, 170)}});
    Gradient::linear(c, Rect(0, s * 0.78, s, s * 0.22), {0, s * 0.78}, {0, s},
                     {{0, sceneRgb(120, 190, 80)}, {1, sceneRgb(60, 130, 50)}});
}

void drawBalloons(graphics::Context& c, double s) {
    const struct {
        double x, y, r;
        Color color;
    } balloons[] = {{0.18, 0.22, 0.075, sceneRgb(230, 50, 60)},
                    {0.32, 0.3, 0.06, sceneRgb(250, 200, 40)},
                    {0.45, 0.18, 0.05, sceneRgb(60, 90, 220)}};
    for (const auto& b : balloons) {
        c.setStrokeColor(sceneRgb(90, 80, 70));
        c.setLineWidth(s * 0.004);
        // The string goes down before the balloon and starts slightly inside it. For the first
        // balloon it begins at 0.22 + 0.075 * 1.1 = 0.3025, while the ellipse reaches 0.30625, so
        // the joint is hidden.
        c.strokeLine({s * b.x, s * (b.y + b.r * 1.1)}, {s * (b.x + 0.02), s * (b.y + 0.22)});
        c.setFillColor(b.color);
        c.fillEllipse(Rect(s * (b.x - b.r), s * (b.y - b.r * 1.15), s * b.r * 2, s * b.r * 2.3));
        c.setFillColor(Color::white(1, 0.45));
        c.fillEllipse(Rect(s * (b.x - b.r * 0.55), s * (b.y - b.r * 0.8), s * b.r * 0.5, s * b.r * 0.7));
    }
}

void drawFlowers(graphics::Context& c, double s) {
    const Color petals[] = {sceneRgb(245, 90, 150), sceneRgb(255, 160, 40), sceneRgb(250, 250, 250), sceneRgb(170, 90, 220),
                            sceneRgb(240, 60, 60)};
    for (int i = 0; i < 9; ++i) {
        // Centres run from 0.08 to 0.08 + 8 * 0.105 = 0.92 of the width, and the sine keeps their
        // height between 0.81 and 0.91.
        double x = s * (0.08 + i * 0.105), y = s * (0.86 + 0.05 * std::sin(i * 2.1));
        double r = s * (0.028 + 0.008 * std::cos(i * 1.3));
        // Nine flowers share five colours, so flowers 5 to 8 repeat the first four.
        c.setFillColor(petals[i % 5]);
        c.fillPath(Shapes::star({x, y}, r, r * 0.55, 5, i * 0.4));
        c.setFillColor(sceneRgb(255, 215, 60));
        c.fillEllipse(Rect(x - r * 0.3, y - r * 0.3, r * 0.6, r * 0.6));
    }
}

// A round face with warm skin tones in the corner, so looks show on skin.
void drawFace(graphics::Context& c, double s) {
    const double cx = s * 0.8, cy = s * 0.74, r = s * 0.1;
    // The dark ellipse must come before the skin one. It rises 0.35 r above the face and stays
    // visible as a rim, while the chin reaches 0.25 r below it.
    c.setFillColor(sceneRgb(110, 70, 45));
    c.fillEllipse(Rect(cx - r * 1.1, cy - r * 1.15, r * 2.2, r * 2.0));
    c.setFillColor(sceneRgb(238, 190, 160));
    c.fillEllipse(Rect(cx - r * 0.85, cy - r * 0.8, r * 1.7, r * 1.9));
    c.setFillColor(sceneRgb(240, 150, 150));
    c.fillEllipse(Rect(cx - r * 0.65, cy + r * 0.25, r * 0.35, r * 0.22));
    c.fillEllipse(Rect(cx + r * 0.3, cy + r * 0.25, r * 0.35, r * 0.22));
    c.setFillColor(sceneRgb(50, 35, 30));
    c.fillEllipse(Rect(cx - r * 0.42, cy - r * 0.05, r * 0.16, r * 0.2));
    c.fillEllipse(Rect(cx + r * 0.26, cy - r * 0.05, r * 0.16, r * 0.2));
    graphics::Path smile;
    smile.addArc({cx, cy + r * 0.35}, r * 0.35, 0.2 * M_PI, 0.8 * M_PI, true);
    c.setStrokeColor(sceneRgb(190, 70, 80));
    c.setLineWidth(r * 0.09);
    c.setLineCap(graphics::LineCap::Round);
    c.strokePath(smile);
}

}  // namespace

graphics::ImagePtr SampleScene::draw(int side) {
    auto context = Pictures::canvas(side, side, true);
    const double s = side;
    drawSky(*context, s);
    drawLand(*context, s);
    drawBalloons(*context, s);
    drawFlowers(*context, s);
    drawFace(*context, s);
    return context->makeImage();
}

}  // namespace packs
