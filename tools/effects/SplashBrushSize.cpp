/*
 * Works out brush limits from a picture's extent and words a slider's position as a percentage.
 */
#include "tools/effects/SplashBrushSize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velta {

SplashBrushSize SplashBrushSize::forExtent(double extent) {
    // A zero, negative or non-finite extent yields the smallest set: 2, 30, 10.
    const double s = std::isfinite(extent) && extent > 0 ? extent : 0;
    return {std::max(2.0, s / 200), std::max(30.0, s / 20), std::max(10.0, s / 80)};
}

std::string SplashBrushSize::popUpText(double value, double defaultValue, double minimum, double maximum) {
    const double end = value < defaultValue ? minimum : maximum;
    // Avoids dividing by zero below. Default 10, maximum 30, value 15 gives "25".
    if (end == defaultValue) return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", std::fabs(value - defaultValue) / std::fabs(end - defaultValue) * 100);
    return text;
}

}  // namespace velta
