/*
 * Compares in degrees but returns radians, so an angle outside the windows comes back without
 * rounding.
 */
#include "kit/LayerAngleSnap.h"

#include <cmath>

namespace velta {

double manageRotationAngle(double radians) {
    struct Window {
        double low, high, target;
    };
    static const Window windows[] = {
        {-5, 5, 0},           {-365, -355, -2 * M_PI}, {85, 95, M_PI / 2},
        {-95, -85, -M_PI / 2}, {175, 185, M_PI},        {-185, -175, -M_PI},
    };
    // For example, 1.5 radians is about 85.9 degrees, inside (85, 95), so pi/2 is returned.
    double degrees = radians * 180 / M_PI;
    for (const auto& w : windows) {
        if (degrees > w.low && degrees < w.high) return w.target;
    }
    return radians;
}

}  // namespace velta
