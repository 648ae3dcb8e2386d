/*
 * Works out what an animated property shows at a given time. valueAt() turns the time into a
 * fraction of one play, bends it with the timing curve and hands it to interpolate(), which mixes
 * the two end values by their type. The group supplies repeats and reversing, and hands its
 * completion to the run loop when it is cut short.
 */
#include "platform/ui/PropertyAnimation.h"

#include <cmath>
#include <numbers>

#include "platform/foundation/RunLoop.h"

namespace ui {
namespace {

using foundation::AffineTransform;

double lerp(double a, double b, double f) { return a + (b - a) * f; }

struct Decomposed {
    double sx, sy, angle, tx, ty;
};

Decomposed decompose(const AffineTransform& t) {
    double sx = std::hypot(t.a, t.b);
    double angle = std::atan2(t.b, t.a);
    // The determinant keeps a mirror's sign: scale(-1, 1) reads as a half turn with sy = -1. With
    // sx == 0 the division is impossible, so the length of (c, d) is used.
    double sy = sx == 0 ? std::hypot(t.c, t.d) : (t.a * t.d - t.b * t.c) / sx;
    return {sx, sy, angle, t.tx, t.ty};
}

AffineTransform interpolateTransform(const AffineTransform& a, const AffineTransform& b, double f) {
    Decomposed x = decompose(a), y = decompose(b);
    double delta = y.angle - x.angle;  // take the short way round
    // From 170 to -170 degrees the difference is -340, which becomes +20.
    if (delta > std::numbers::pi) delta -= 2 * std::numbers::pi;
    if (delta < -std::numbers::pi) delta += 2 * std::numbers::pi;
    double angle = x.angle + delta * f;
    double sx = lerp(x.sx, y.sx, f), sy = lerp(x.sy, y.sy, f);
    double c = std::cos(angle), s = std::sin(angle);
    return {sx * c, sx * s, -sy * s, sy * c, lerp(x.tx, y.tx, f), lerp(x.ty, y.ty, f)};
}

}  // namespace

AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double f) {
    if (from.index() != to.index()) return to;
    // The ends are returned as given, without a trip through decompose(), which has no place for
    // shear.
    if (f == 1) return to;
    if (f == 0) return from;
    if (auto a = std::get_if<double>(&from)) return lerp(*a, std::get<double>(to), f);
    if (auto p = std::get_if<foundation::Point>(&from)) {
        auto q = std::get<foundation::Point>(to);
        return foundation::Point{lerp(p->x, q.x, f), lerp(p->y, q.y, f)};
    }
    if (auto r = std::get_if<foundation::Rect>(&from)) {
        auto s = std::get<foundation::Rect>(to);
        return foundation::Rect{lerp(r->origin.x, s.origin.x, f), lerp(r->origin.y, s.origin.y, f),
                                lerp(r->size.width, s.size.width, f), lerp(r->size.height, s.size.height, f)};
    }
    if (auto t = std::get_if<AffineTransform>(&from)) return interpolateTransform(*t, std::get<AffineTransform>(to), f);
    auto c = std::get<graphics::Color>(from), d = std::get<graphics::Color>(to);
    return graphics::Color{lerp(c.r, d.r, f), lerp(c.g, d.g, f), lerp(c.b, d.b, f), lerp(c.a, d.a, f)};
}

void AnimationGroup::interrupt() {
    if (interrupted) return;
    interrupted = true;
    if (auto completion = std::move(onInterrupt)) {
        // A moved-from std::function has unspecified content, so it is emptied explicitly.
        onInterrupt = nullptr;
        foundation::RunLoop::main().after(0, std::move(completion));
    }
}

bool AnimationGroup::repeatsForever() const { return std::isinf(repeatCount); }

double AnimationGroup::activeDuration(double duration) const {
    // Returned early, since 0 times an infinite count would be NaN.
    if (duration <= 0) return duration;
    double plays = repeatCount > 0 ? repeatCount : 1;
    return duration * plays * (autoreverses ? 2 : 1);
}

double PropertyAnimation::activeDuration() const { return group ? group->activeDuration(duration) : duration; }

AnimatedValue PropertyAnimation::valueAt(double time) const {
    if (time <= begin) return from;
    double elapsed = time - begin;
    if (duration <= 0 || elapsed >= activeDuration()) return to;
    bool reverses = group && group->autoreverses;
    double play = reverses ? 2 * duration : duration;
    double phase = std::fmod(elapsed, play);
    // With duration 1 and reversing, 1.25 s in gives play 2, phase 1.25 and fraction 0.75 on the
    // way back.
    double fraction = phase <= duration ? phase / duration : (play - phase) / duration;
    return interpolate(from, to, curve.progress(fraction));
}

}  // namespace ui
