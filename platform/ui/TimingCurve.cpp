#include "platform/ui/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// A cubic Bézier from (0,0) to (1,1) with control points (x1,y1), (x2,y2),
// solved for x = t.
double bezier(double x1, double y1, double x2, double y2, double t) {
    auto coord = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (coord(x1, x2, s) < t) lo = s; else hi = s;
    }
    return coord(y1, y2, s);
}

// A unit step response of a damped spring that settles within t = 1.
double springProgress(double damping, double velocity, double t) {
    const double settle = std::log(1000.0);  // envelope down to 0.1 % at t = 1
    double zeta = std::max(damping, 0.01);
    if (zeta < 1) {
        double w0 = settle / zeta;
        double wd = w0 * std::sqrt(1 - zeta * zeta);
        double env = std::exp(-zeta * w0 * t);
        return 1 - env * (std::cos(wd * t) + ((zeta * w0 - velocity) / wd) * std::sin(wd * t));
    }
    double w0 = settle * 1.3;
    return 1 - std::exp(-w0 * t) * (1 + (w0 - velocity) * t);
}

}  // namespace

double TimingCurve::progress(double t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (kind) {
        case Kind::Linear: return t;
        case Kind::EaseIn: return bezier(0.42, 0, 1, 1, t);
        case Kind::EaseOut: return bezier(0, 0, 0.58, 1, t);
        case Kind::EaseInOut: return bezier(0.42, 0, 0.58, 1, t);
        case Kind::Spring: return springProgress(damping, initialVelocity, t);
    }
    return t;
}

}  // namespace ui
