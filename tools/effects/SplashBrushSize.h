#pragma once
// Brush sizes of the splash screens, in points, from the picture's extent
// s (w + h for the colour splash and the eraser, w / 2 + h for the blur and
// mosaic screen): minimum max(2, s / 200), maximum max(30, s / 20), starting
// value max(10, s / 80).
//
// The pop-up text of a slider with default value d: the distance from d
// towards the end the value lies on (the minimum below d, the maximum
// otherwise) in percent, "%.0f"; "0" when that end is d itself.

#include <string>

namespace velta {

class SplashBrushSize {
public:
    double minimum = 2, maximum = 30, value = 10;

    static SplashBrushSize forExtent(double extent);
    static std::string popUpText(double value, double defaultValue, double minimum, double maximum);
};

}  // namespace velta
