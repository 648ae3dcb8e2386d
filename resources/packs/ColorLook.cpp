/*
 * Builds named colour looks by chaining small per-colour functions, each taking and returning an
 * RGB by value, so looks share no state. Channels are meant to lie in 0..1. Saturation and split
 * toning can push them outside and clamp their own results, while the bend, curve and fade steps
 * rely on input already in range. Order within a chain matters, because each step works on the
 * colour the previous one left.
 */
#include "resources/packs/ColorLook.h"

#include <algorithm>
#include <cmath>

namespace packs {

namespace looks {

// The weights add up to 1, so a grey keeps its own value and saturation leaves it unchanged.
double luma(RGB c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

RGB clamped(RGB c) {
    auto cl = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return {cl(c.r), cl(c.g), cl(c.b)};
}

RGB bend(RGB c, double dr, double dg, double db) {
    // The shift peaks at x = 0.5, where it equals d: with d = 0.09, 0.5 becomes 0.59 and 0.25
    // becomes 0.3175.
    auto f = [](double x, double d) { return x + 4 * d * x * (1 - x); };
    return {f(c.r, dr), f(c.g, dg), f(c.b, db)};
}

double sCurve(double x, double k) {
    // At k = 0, lo and hi would be equal and the division below would be 0 / 0.
    if (k < 1e-6) return x;
    auto sig = [](double t) { return 1 / (1 + std::exp(-t)); };
    double lo = sig(-k / 2), hi = sig(k / 2);
    // Rescaling by lo and hi pins 0 to 0 and 1 to 1; 0.5 also stays put.
    return (sig(k * (x - 0.5)) - lo) / (hi - lo);
}

RGB contrast(RGB c, double k) { return {sCurve(c.r, k), sCurve(c.g, k), sCurve(c.b, k)}; }

RGB saturation(RGB c, double amount) {
    double l = luma(c);
    // An amount above 1 moves channels away from the luma, possibly out of range, hence the clamp.
    return clamped({l + (c.r - l) * amount, l + (c.g - l) * amount, l + (c.b - l) * amount});
}

RGB splitTone(RGB c, RGB shadow, RGB highlight, double amount) {
    // The two weights add up to amount, so the tints cross-fade. At luma 0.25, red offsets of
    // -0.10 and 0.10 give -0.075 + 0.025 = -0.05.
    double l = luma(c), dark = (1 - l) * amount, light = l * amount;
    return clamped({c.r + shadow.r * dark + highlight.r * light, c.g + shadow.g * dark + highlight.g * light,
                    c.b + shadow.b * dark + highlight.b * light});
}

RGB fade(RGB c, double black, double white) {
    auto f = [&](double x) { return black + x * (white - black); };
    return {f(c.r), f(c.g), f(c.b)};
}

RGB mix(RGB a, RGB b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

}  // namespace looks

using namespace looks;

std::vector<ColorLook> colorPackLooks() {
    return {
        {"warm", [](RGB c) { return saturation(bend(c, 0.09, 0.03, -0.09), 1.08); }},
        {"cool", [](RGB c) { return fade(saturation(bend(c, -0.07, 0.0, 0.09), 0.95), 0.02, 1.0); }},
        {"teal and orange",
         [](RGB c) {
             c = splitTone(c, {-0.10, 0.03, 0.09}, {0.10, 0.02, -0.10}, 1.0);
             return saturation(contrast(c, 3.0), 1.15);
         }},
        {"sepia",
         [](RGB c) {
             // Only brightness feeds the tone. At white, red reaches 1.07 and is clamped to 1; the
             // final mix keeps a tenth of the original colour.
             double l = sCurve(luma(c), 2.5);
             RGB tone = clamped({0.05 + l * 1.02, 0.03 + l * 0.86, 0.02 + l * 0.62});
             return mix(c, tone, 0.9);
         }},
        {"rose",
         [](RGB c) {
             c = splitTone(saturation(c, 0.9), {0.05, -0.03, 0.06}, {0.07, -0.01, 0.03}, 1.0);
             return fade(c, 0.03, 1.0);
         }},
        {"forest",
         [](RGB c) {
             c = splitTone(bend(c, -0.03, 0.06, -0.02), {-0.04, 0.04, 0.02}, {0.02, 0.02, -0.05}, 1.0);
             return contrast(c, 2.5);
         }},
        {"golden hour",
         [](RGB c) { return saturation(bend(c, 0.14, 0.08, -0.10), 1.2); }},
        {"lavender",
         [](RGB c) {
             c = splitTone(saturation(c, 0.8), {-0.02, -0.04, 0.08}, {0.05, -0.02, 0.08}, 1.0);
             return fade(c, 0.05, 0.98);
         }},
    };
}

std::vector<ColorLook> brightPackLooks() {
    return {
        {"vivid", [](RGB c) { return bend(saturation(contrast(c, 3.5), 1.45), 0.03, 0.03, 0.03); }},
        {"faded film",
         [](RGB c) {
             // Fading last fixes the output range: splitTone clamps to 0..1, so every channel ends
             // within 0.11..0.93.
             c = splitTone(saturation(c, 0.75), {-0.02, 0.04, 0.03}, {0.04, 0.02, -0.03}, 1.0);
             return fade(c, 0.11, 0.93);
         }},
        {"mono", [](RGB c) { double l = sCurve(luma(c), 4.0); return RGB{l, l, l}; }},
        {"pastel",
         [](RGB c) {
             c = bend(saturation(c, 0.65), 0.10, 0.08, 0.09);
             return fade(splitTone(c, {0, 0, 0}, {0.04, -0.01, 0.02}, 1.0), 0.12, 1.0);
         }},
        {"airy",
         [](RGB c) { return saturation(bend(contrast(c, 1.5), 0.12, 0.13, 0.16), 0.9); }},
        {"high contrast", [](RGB c) { return saturation(contrast(c, 6.0), 1.2); }},
        {"sunny pop",
         [](RGB c) { return saturation(bend(c, 0.10, 0.09, -0.03), 1.3); }},
        {"cross process",
         [](RGB c) {
             // Each channel gets its own curve: red an S-curve, green a bend of 0.06, and blue a
             // straight line from 0.14 to 0.84, which tints blacks blue and whites yellow.
             return RGB{sCurve(c.r, 4.0), c.g + 4 * 0.06 * c.g * (1 - c.g), 0.14 + c.b * 0.7};
         }},
    };
}

}  // namespace packs
