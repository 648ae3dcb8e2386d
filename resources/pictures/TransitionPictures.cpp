// The video editor's transition pictures, one per transition type: a white
// template icon "transition<Title>" for the panel strip, and an animated
// preview "transition<Title>.gif" kept at the top of the bundle, showing
// the transition between two flat shapes (a pink card with a circle and a
// blue card with a triangle).
//
// Preview timing: 16 frames of 0.08 s; the first card holds for 2 frames,
// the change takes the next 10 (smoothed), the second card holds to the end.

#include <algorithm>
#include <string>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Context;
using foundation::Point;
using foundation::Size;

constexpr Size kTransitionIconSize{40, 40};
constexpr Size kTransitionPreviewSize{60, 60};
constexpr int kTransitionFrames = 16;
constexpr double kTransitionDelay = 0.08;

enum TransitionKind { Cut, CrossFade, FadeIn, FadeOut, Cover, Slide };

struct TransitionLook {
    const char* title;
    TransitionKind kind;
    Point direction;  // where the moving cards go
};

const TransitionLook kTransitionLooks[] = {
    {"None", Cut, {0, 0}},          {"Cross Fade", CrossFade, {0, 0}}, {"Fade In", FadeIn, {0, 0}},
    {"Fade Out", FadeOut, {0, 0}},  {"Left", Cover, {-1, 0}},          {"Right", Cover, {1, 0}},
    {"Top", Cover, {0, -1}},        {"Bottom", Cover, {0, 1}},         {"Slide Left", Slide, {-1, 0}},
    {"Slide Right", Slide, {1, 0}}, {"Slide Top", Slide, {0, -1}},     {"Slide Bottom", Slide, {0, 1}},
};

// ---- The panel icons (24-unit grid)

void directionArrow(Context& c, Point centre, Point d, double half) {
    arrow(c, {centre.x - d.x * half, centre.y - d.y * half}, {centre.x + d.x * half, centre.y + d.y * half}, 3);
}

void transitionIcon(Context& c, Size s, const TransitionLook& look) {
    beginWhiteIcon(c, s, 1.6);
    switch (look.kind) {
        case Cut:
            ring(c, {12, 12}, 8);
            stroke(c, {{6.5, 17.5}, {17.5, 6.5}});
            break;
        case CrossFade:
            roundedBox(c, {3, 5, 11, 11}, 1.5, false);
            c.setFillColor(graphics::Color::white(1, 0.5));
            roundedBox(c, {10, 8, 11, 11}, 1.5, true);
            break;
        case FadeIn:
        case FadeOut:
            for (int i = 0; i < 3; ++i) {
                const double alpha = look.kind == FadeIn ? 0.3 + 0.35 * i : 1 - 0.35 * i;
                c.setFillColor(graphics::Color::white(1, alpha));
                roundedBox(c, {2.5 + 7 * i, 8.5, 5, 7}, 1, true);
            }
            break;
        case Cover:
            roundedBox(c, {3, 3, 18, 18}, 2, false);
            directionArrow(c, {12, 12}, look.direction, 5);
            break;
        case Slide: {
            // The card leaving ahead along the direction, the one coming in behind it.
            const Point d = look.direction;
            roundedBox(c, {7.5 + d.x * 5, 7.5 + d.y * 5, 9, 9}, 1.5, false);
            c.setFillColor(graphics::Color::white(1, 0.5));
            roundedBox(c, {7.5 - d.x * 5, 7.5 - d.y * 5, 9, 9}, 1.5, true);
            break;
        }
    }
}

// ---- The previews (24-unit grid, the whole picture is the card)

void firstCard(Context& c) {
    c.setFillColor(hex(0xdd1d5b));
    c.fillRect({0, 0, 24, 24});
    c.setFillColor(graphics::Color::whiteColor());
    disc(c, {12, 12}, 5.5);
}

void secondCard(Context& c) {
    c.setFillColor(hex(0x2d7ff9));
    c.fillRect({0, 0, 24, 24});
    c.setFillColor(graphics::Color::whiteColor());
    fill(c, {{12, 6}, {18, 17}, {6, 17}});
}

void card(Context& c, bool second, Point offset, double alpha) {
    c.save();
    c.translate(offset.x, offset.y);
    c.setAlpha(alpha);
    if (second) secondCard(c);
    else firstCard(c);
    c.restore();
}

// 0 while the first card holds, 1 once the second one does.
double transitionProgress(int frame) {
    const double t = std::clamp((frame - 2) / 10.0, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

void transitionPreview(Context& c, Size s, int frame, const TransitionLook& look) {
    beginIcon(c, s, 1);
    c.clipToRect({0, 0, 24, 24});
    const double p = transitionProgress(frame);
    const Point d = look.direction;
    c.setFillColor(graphics::Color::black());
    c.fillRect({0, 0, 24, 24});
    switch (look.kind) {
        case Cut: return card(c, p >= 0.5, {0, 0}, 1);
        case CrossFade:
            card(c, false, {0, 0}, 1);
            return card(c, true, {0, 0}, p);
        case FadeIn: return card(c, true, {0, 0}, p);
        case FadeOut: return card(c, p >= 1, {0, 0}, p >= 1 ? 1 : 1 - p);
        case Cover:
            card(c, false, {0, 0}, 1);
            return card(c, true, {-d.x * 24 * (1 - p), -d.y * 24 * (1 - p)}, 1);
        case Slide:
            card(c, false, {d.x * 24 * p, d.y * 24 * p}, 1);
            return card(c, true, {d.x * 24 * (p - 1), d.y * 24 * (p - 1)}, 1);
    }
}

}  // namespace

std::vector<PictureSpec> transitionIcons() {
    std::vector<PictureSpec> specs;
    for (const auto& look : kTransitionLooks)
        specs.push_back({std::string("transition") + look.title, kTransitionIconSize,
                         [look](Context& c, Size s, int) { transitionIcon(c, s, look); }});
    return specs;
}

std::vector<PictureSpec> transitionPreviews() {
    std::vector<PictureSpec> specs;
    for (const auto& look : kTransitionLooks)
        specs.push_back({std::string("transition") + look.title, kTransitionPreviewSize,
                         [look](Context& c, Size s, int frame) { transitionPreview(c, s, frame, look); },
                         kTransitionFrames, kTransitionDelay});
    return specs;
}

const PictureGroup registeredTransitionIcons(transitionIcons);

}  // namespace pictures
