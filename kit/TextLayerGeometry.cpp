/*
 * Computes text layer sizes, the wrapping width for free text and the snapping of rotation angles,
 * without keeping any state.
 */
#include "kit/TextLayerGeometry.h"

#include <cmath>
#include <numbers>

#include "platform/foundation/Device.h"
#include "platform/graphics/TextLayout.h"

namespace velta::textlayer {

foundation::Size fittedTextSize(const graphics::AttributedString& text, double width) {
    // A negative width counts as 0, which means no wrapping.
    graphics::TextLayout layout(text, width > 0 ? width : 0);
    foundation::Size size = layout.size();
    return {std::ceil(size.width), std::ceil(size.height)};
}

foundation::Size layerSizeForText(foundation::Size fitted) {
    // A fitted text of 120 by 30 gives a layer of 170 by 80. One 8 points wide gets 60, not 58.
    double width = fitted.width < 10 ? kEmptyWidth : fitted.width + 2 * kMargin;
    return {width, fitted.height + 2 * kMargin};
}

double freeWrapWidth() { return foundation::Device::current().screenSize.width - kScreenInset; }

double manageRotationAngle(double radians) {
    constexpr double pi = std::numbers::pi;
    const double degrees = radians * 180 / pi;
    struct Window { double from, to, result; };
    const Window windows[] = {
        {-5, 5, 0}, {-365, -355, -2 * pi}, {85, 95, pi / 2}, {-95, -85, -pi / 2}, {175, 185, pi}, {-185, -175, -pi},
    };
    // 87 degrees lies between 85 and 95 and becomes pi / 2; 80 degrees matches no window and keeps
    // its value.
    for (const auto& w : windows)
        if (degrees > w.from && degrees < w.to) return w.result;
    return radians;
}

}  // namespace velta::textlayer
