#pragma once
// Colour looks: smooth maps from one straight RGB colour to another, the
// formulas behind the filter packs' lookup tables.
//
// Every look is built from a few gentle steps (channel bends, an S-shaped
// contrast curve, saturation, split toning, a matte fade), each continuous
// with a bounded slope, so the tables they fill have no jumps between
// neighbouring cells.

#include <functional>
#include <string>
#include <vector>

namespace packs {

struct RGB {
    double r = 0, g = 0, b = 0;
};

using ColorMap = std::function<RGB(RGB)>;

struct ColorLook {
    std::string title;  // what the look is, for logs and the generator's listing
    ColorMap map;
};

namespace looks {

double luma(RGB c);  // Rec. 709 weights
RGB clamped(RGB c);
// x + 4 d x (1 - x) per channel: lifts (d > 0) or lowers the mid-tones of a
// channel while keeping black and white; |d| < 0.25 keeps it monotonic.
RGB bend(RGB c, double dr, double dg, double db);
// A normalised logistic S-curve of steepness k (k near 0: unchanged).
double sCurve(double x, double k);
RGB contrast(RGB c, double k);
RGB saturation(RGB c, double amount);  // 0 grey, 1 unchanged
// Shadows pulled toward `shadow`, highlights toward `highlight` (offsets
// added in proportion to darkness and brightness).
RGB splitTone(RGB c, RGB shadow, RGB highlight, double amount);
// Black raised to `black`, white lowered to `white`.
RGB fade(RGB c, double black, double white);
RGB mix(RGB a, RGB b, double t);

}  // namespace looks

// The looks of the two built-in filter packs, in pack order.
std::vector<ColorLook> colorPackLooks();   // "COLOR": colour casts and tones
std::vector<ColorLook> brightPackLooks();  // "BRIGHT": light, contrast and film

}  // namespace packs
