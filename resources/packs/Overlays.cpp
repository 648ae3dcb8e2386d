/*
 * Draws a fixed set of square overlay pictures from gradients, shapes and seeded noise. drawAll
 * gives each painter function its own new canvas and pairs the result with a title; packPicture
 * then joins the first few results into one banner. The random painters use constant seeds, so
 * their output repeats from run to run. Within them the order of random calls matters: adding or
 * moving one changes what is drawn after it.
 */
#include "resources/packs/Overlays.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "resources/packs/Gradient.h"
#include "resources/packs/Pictures.h"
#include "resources/packs/Random.h"

using foundation::Point;
using foundation::Rect;
using graphics::Color;
using graphics::Context;

namespace packs {

namespace {

constexpr double kSide = Overlays::kSide;
const Rect kAll(0, 0, kSide, kSide);

// Takes 0..255 channels but a 0..1 alpha.
Color rgb(int r, int g, int b, double a = 1) { return Color::rgba(r / 255.0, g / 255.0, b / 255.0, a); }

// A soft glow: a radial gradient from `color` to nothing, added on screen.
void glow(Context& c, Point centre, double radius, Color color, double squash = 1) {
    // The middle stop makes the light fall off faster than a straight fade: 45% of the alpha is
    // left at 0.45 of the radius, not 55%. The last stop must have zero alpha because
    // Gradient::radial fills a rectangle, whose corners lie beyond the radius.
    Gradient::radial(c, kAll, centre, radius, {{0, color}, {0.45, color.withAlpha(color.a * 0.45)}, {1, color.withAlpha(0)}},
                     GradientMix::Screen, squash);
}

// The main centres lie on or past the canvas edge, so light seems to enter from outside. The first
// glow is centred at x = -36 with radius 432, and its squash of 1.6 stretches it to about 691
// vertically. No background is painted here, so the canvas's starting colour shows through.
void warmLeak(Context& c) {
    glow(c, {-kSide * 0.05, kSide * 0.35}, kSide * 0.6, rgb(255, 110, 20), 1.6);
    glow(c, {kSide * 0.05, kSide * 0.75}, kSide * 0.45, rgb(230, 40, 30, 0.9), 1.3);
    glow(c, {kSide * 0.15, kSide * 0.2}, kSide * 0.3, rgb(255, 210, 80, 0.9));
    glow(c, {kSide * 1.0, kSide * 0.9}, kSide * 0.3, rgb(255, 120, 40, 0.5));
}

void roseLeak(Context& c) {
    glow(c, {kSide * 1.02, kSide * 0.05}, kSide * 0.7, rgb(255, 60, 150), 1.1);
    glow(c, {kSide * 0.75, kSide * 0.25}, kSide * 0.35, rgb(255, 170, 210, 0.9));
    glow(c, {kSide * 0.95, kSide * 0.7}, kSide * 0.4, rgb(150, 60, 220, 0.8), 1.5);
}

void goldenFlare(Context& c) {
    const Point sun{kSide * 0.22, kSide * 0.2};
    glow(c, sun, kSide * 0.55, rgb(255, 190, 80));
    glow(c, sun, kSide * 0.12, rgb(255, 250, 225));
    // Ghosts along the line through the centre.
    const Point centre{kSide / 2, kSide / 2};
    const double steps[] = {0.55, 0.9, 1.25, 1.6};
    const Color tints[] = {rgb(120, 255, 160, 0.35), rgb(255, 200, 90, 0.4), rgb(110, 170, 255, 0.35),
                           rgb(255, 120, 200, 0.3)};
    for (int i = 0; i < 4; ++i) {
        // The factor 2 * step / 1.6 is 0 at the sun, 1 at the canvas centre and 2 at the sun's
        // mirror image. The steps give 0.6875, 1.125, 1.5625 and 2, so the last ghost lands at
        // (561.6, 576), opposite the sun at (158.4, 144).
        Point p{sun.x + (centre.x - sun.x) * 2 * steps[i] / 1.6, sun.y + (centre.y - sun.y) * 2 * steps[i] / 1.6};
        double r = kSide * (0.03 + 0.025 * i);
        // Half the alpha in the middle and full alpha at 0.85 makes a disc with a brighter rim.
        Gradient::radial(c, kAll, p, r, {{0, tints[i].withAlpha(tints[i].a * 0.5)}, {0.85, tints[i]}, {1, tints[i].withAlpha(0)}},
                         GradientMix::Screen);
    }
}

void bokeh(Context& c) {
    // The backdrop has to come first, as the spots are screened onto it.
    Gradient::linear(c, kAll, {0, 0}, {0, kSide}, {{0, rgb(12, 10, 30)}, {1, rgb(30, 14, 28)}});
    const Color tints[] = {rgb(255, 200, 120), rgb(255, 120, 150), rgb(120, 200, 255), rgb(255, 240, 200), rgb(190, 140, 255)};
    Random random(5);
    for (int i = 0; i < 42; ++i) {
        Point p{random.range(0, kSide), random.range(0, kSide)};
        double r = random.range(kSide * 0.02, kSide * 0.08);
        Color t = tints[random.below(5)].withAlpha(random.range(0.25, 0.6));
        // A faint middle and a bright rim near 0.92 imitate an out-of-focus light. The largest rim
        // alpha is 0.6 * 1.3 = 0.78, so it stays below 1.
        Gradient::radial(c, kAll, p, r, {{0, t.withAlpha(t.a * 0.7)}, {0.82, t}, {0.92, t.withAlpha(t.a * 1.3)}, {1, t.withAlpha(0)}},
                         GradientMix::Screen);
    }
}

// Monochrome grain around mid grey: the sum of three uniforms, so values
// bunch near the middle like film grain does.
void grain(Context& c) {
    Random random(3);
    Pictures::fillPixels(c, [&](int, int) {
        // For unit() values from 0 to 1 the mean minus a half lies within -0.5..0.5. The next line
        // scales that to 0.225..0.775 and rounds to sixteenths, leaving nine greys from 0.25 to
        // 0.75.
        double n = (random.unit() + random.unit() + random.unit()) / 3 - 0.5;
        double v = std::round((0.5 + n * 0.55) * 16) / 16;  // few levels: a small file
        return Color::white(v);
    });
}

void dust(Context& c) {
    c.setFillColor(Color::black());
    c.fillRect(kAll);
    Random random(17);
    for (int i = 0; i < 260; ++i) {
        // About nine specks in ten are tiny and the rest are larger; the first draw picks the
        // group, the second the size.
        double r = random.unit() < 0.9 ? random.range(0.6, 1.6) : random.range(2, 4);
        c.setFillColor(Color::white(1, random.range(0.35, 0.9)));
        double x = random.range(0, kSide), y = random.range(0, kSide);
        c.fillEllipse(Rect(x - r, y - r * random.range(0.6, 1), 2 * r, 2 * r));
    }
    c.setLineCap(graphics::LineCap::Round);
    for (int i = 0; i < 9; ++i) {
        double x = random.range(0, kSide), y = random.range(0, kSide), len = random.range(kSide * 0.1, kSide * 0.5);
        double drift = random.range(-kSide * 0.03, kSide * 0.03);
        graphics::Path scratch;
        scratch.moveTo({x, y});
        // The control points lean to opposite sides, which bends the scratch into a slight S. Its
        // end may fall below the canvas, where it is cut off.
        scratch.curveTo({x + drift, y + len / 3}, {x - drift, y + 2 * len / 3}, {x + drift / 2, y + len});
        c.setLineWidth(random.range(0.6, 1.4));
        c.setStrokeColor(Color::white(1, random.range(0.3, 0.7)));
        c.strokePath(scratch);
    }
}

void sunsetGradient(Context& c) {
    Gradient::linear(c, kAll, {0, 0}, {0, kSide},
                     {{0, rgb(255, 170, 60)}, {0.45, rgb(255, 94, 120)}, {1, rgb(110, 60, 170)}});
}

void prism(Context& c) {
    c.setFillColor(Color::black());
    c.fillRect(kAll);
    const Color band[] = {rgb(255, 40, 40), rgb(255, 160, 0), rgb(255, 240, 0), rgb(40, 220, 80), rgb(40, 140, 255), rgb(150, 60, 255)};
    std::vector<GradientStop> stops{{0, Color::clear()}};
    // The bands sit at offsets 0.30, 0.38 and so on up to 0.70, which keeps the stops in rising
    // order before the 0.78 one below.
    for (int i = 0; i < 6; ++i) stops.push_back({0.3 + i * 0.08, band[i].withAlpha(0.85)});
    // A violet close to the last band, at zero alpha, so that band fades out by 0.78 and the rest
    // of the diagonal stays black.
    stops.push_back({0.78, Color::rgba(0.6, 0.2, 1, 0)});
    stops.push_back({1, Color::clear()});
    Gradient::linear(c, kAll, {kSide * 0.1, 0}, {kSide * 0.9, kSide}, stops, GradientMix::Screen);
    glow(c, {kSide * 0.5, kSide * 0.5}, kSide * 0.25, rgb(255, 255, 255, 0.25));
}

// The radius of 540 reaches past the corners, which are about 509 from the centre, so the gradient
// covers the whole canvas. The corners fall at offset 0.94 and come out at about 0.34 white, a
// little above the final stop.
void vignette(Context& c) {
    Gradient::radial(c, kAll, {kSide / 2, kSide / 2}, kSide * 0.75,
                     {{0, Color::white(1)}, {0.45, Color::white(0.97)}, {0.8, Color::white(0.55)}, {1, Color::white(0.25)}});
}

void blueHour(Context& c) {
    Gradient::linear(c, kAll, {0, 0}, {kSide, kSide}, {{0, rgb(20, 40, 110)}, {0.6, rgb(30, 140, 170)}, {1, rgb(120, 220, 210)}});
    glow(c, {kSide * 0.8, kSide * 0.2}, kSide * 0.35, rgb(200, 240, 255, 0.6));
}

}  // namespace

std::vector<Overlay> Overlays::drawAll() {
    // The order matters: it is the order of the returned list, and packPicture shows the first
    // four.
    const std::vector<std::pair<std::string, std::function<void(Context&)>>> painters = {
        {"warm light leak", warmLeak}, {"rose light leak", roseLeak}, {"golden flare", goldenFlare},
        {"bokeh", bokeh},              {"film grain", grain},         {"dust and scratches", dust},
        {"sunset gradient", sunsetGradient}, {"prism", prism},        {"vignette", vignette},
        {"blue hour", blueHour},
    };
    std::vector<Overlay> out;
    for (const auto& [title, paint] : painters) {
        auto context = Pictures::canvas(Overlays::kSide, Overlays::kSide, true);
        paint(*context);
        out.push_back({title, context->makeImage()});
    }
    return out;
}

graphics::ImagePtr Overlays::packPicture(const std::vector<Overlay>& overlays, int width, int height) {
    auto context = Pictures::canvas(width, height, true);
    const size_t bands = std::min<size_t>(overlays.size(), 4);
    const double bandWidth = double(width) / bands;
    for (size_t i = 0; i < bands; ++i) {
        // Rounding up prevents gaps between fractional bands: a width of 270 gives bands of 67.5,
        // drawn 68 wide, and the next band covers the overlap.
        auto part = Pictures::thumbnail(*overlays[i].picture, static_cast<int>(std::ceil(bandWidth)), height);
        context->drawImage(*part, Rect(i * bandWidth, 0, std::ceil(bandWidth), height));
    }
    return context->makeImage();
}

}  // namespace packs
