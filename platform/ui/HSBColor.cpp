/*
 * Converts between HSB and RGB by cutting the hue circle into six sectors. On the way to RGB hue
 * wraps, so 1.25 and -0.75 both count as 0.25, while saturation and brightness are clamped.
 */
#include "platform/ui/HSBColor.h"

#include <algorithm>
#include <cmath>

namespace ui {

graphics::Color HSBColor::toColor() const {
    double h = hue - std::floor(hue), s = std::clamp(saturation, 0.0, 1.0), v = std::clamp(brightness, 0.0, 1.0);
    double sector = h * 6;
    int i = int(std::floor(sector)) % 6;
    double f = sector - std::floor(sector);
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return graphics::Color::rgba(rgb[i][0], rgb[i][1], rgb[i][2], alpha);
}

HSBColor HSBColor::fromColor(graphics::Color c) {
    double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    HSBColor out{0, mx > 0 ? d / mx : 0, mx, c.a};
    if (d > 0) {
        double h = mx == c.r ? std::fmod((c.g - c.b) / d, 6.0) : mx == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
        out.hue = h / 6;
        // Red with more blue than green comes out negative: (1, 0, 0.5) gives -0.5 / 6, which
        // wraps to about 0.917.
        if (out.hue < 0) out.hue += 1;
    }
    return out;
}

}  // namespace ui
