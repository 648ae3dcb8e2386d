#pragma once
// An RGBA colour with straight (not premultiplied) components in 0..1.

#include <algorithm>
#include <cstdint>

namespace graphics {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;

    static Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static Color white(double w, double a = 1) { return {w, w, w, a}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }

    // The premultiplied 32-bit pixel word (0xAARRGGBB) of this colour.
    uint32_t premultipliedPixel() const {
        auto c = [](double v) { return std::clamp(v, 0.0, 1.0); };
        double al = c(a);
        auto q = [&](double v) { return static_cast<uint32_t>(c(v) * al * 255.0 + 0.5); };
        return (static_cast<uint32_t>(al * 255.0 + 0.5) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
    }
    // The straight colour of a premultiplied pixel word.
    static Color fromPremultipliedPixel(uint32_t px) {
        double a = ((px >> 24) & 0xff) / 255.0;
        if (a == 0) return clear();
        auto un = [&](uint32_t v) { return std::min(1.0, (v & 0xff) / 255.0 / a); };
        return {un(px >> 16), un(px >> 8), un(px), a};
    }
};

}  // namespace graphics
