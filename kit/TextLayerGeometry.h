#pragma once
// The arithmetic of text layers, kept apart so tests reach it directly.
//
// Fitting: a text is measured for a wrapping width (0: one line per
// paragraph, no wrapping) and unbounded height, rounded up to whole points.
// The layer around it is 25 points larger on every side (room for the
// handles), and at least 60 points wide: a text narrower than 10 points
// (an empty one) gets a 60-point layer.
//
// Angle snap (radians in and out): within 5 degrees of 0, -360, +90, -90,
// +180 and -180 degrees (open windows, tested in that order) the angle
// becomes that value exactly; anywhere else it is returned unchanged. There
// is no window at +360 or at +-270 degrees.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/AttributedString.h"

namespace velta::textlayer {

constexpr double kMargin = 25;        // from the layer's edge to the text
constexpr double kEmptyWidth = 60;    // layer width of a text under 10 points
constexpr double kScreenInset = 50;   // free-width texts wrap at screen width - 50

// The text's size within `width` (0: unbounded), rounded up.
foundation::Size fittedTextSize(const graphics::AttributedString& text, double width);
// The layer's size for a fitted text size.
foundation::Size layerSizeForText(foundation::Size fitted);
// The width free-width texts wrap at on this device's screen.
double freeWrapWidth();
double manageRotationAngle(double radians);

}  // namespace velta::textlayer
