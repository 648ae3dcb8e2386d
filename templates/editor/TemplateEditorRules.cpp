/*
 * Turns counters, slider positions and sizes into the figures that the editor's views are set to.
 * The methods depend on their arguments and the class constants alone and keep no state, so calls
 * may come in any order. Where a division has nothing to divide by, a fixed answer stands in: a
 * photo without area zooms at 1 and a canvas without length scales at 1.
 */
#include "templates/editor/TemplateEditorRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/graphics/BlendMode.h"

namespace velta {

int32_t TemplateEditorRules::blendModeFor(uint64_t overlayType) {
    using graphics::BlendMode;
    static constexpr BlendMode kModes[kBlendModeCount] = {
        BlendMode::Normal,     BlendMode::Multiply,   BlendMode::Screen,     BlendMode::Overlay,
        BlendMode::Darken,     BlendMode::Lighten,    BlendMode::ColorDodge, BlendMode::ColorBurn,
        BlendMode::SoftLight,  BlendMode::HardLight,  BlendMode::Difference, BlendMode::Exclusion,
        BlendMode::Hue,        BlendMode::Saturation, BlendMode::Color,      BlendMode::Luminosity,
        BlendMode::XOR,        BlendMode::PlusDarker, BlendMode::PlusLighter,
    };
    // The order of the table gives the counter its meaning: with 19 entries, 21 wraps to 2,
    // Screen.
    return int32_t(kModes[overlayType % kBlendModeCount]);
}

std::string TemplateEditorRules::sliderText(double value, double defaultValue, double minimum, double maximum) {
    // Value 25 with default 50 in 0 to 100 is measured against 0: 25 / 50 reads "50", without a
    // sign.
    double end = value < defaultValue ? minimum : maximum;
    double percent = end == defaultValue ? 0 : std::fabs(value - defaultValue) / std::fabs(end - defaultValue) * 100;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", percent);
    return text;
}

double TemplateEditorRules::menuSideInset(int items, double width, double spacing) {
    double n = items;
    // Six items at spacing 10 in 375 give (375 - 348 - 50) / 2 = -11.5, so the spacing of 10 wins.
    return std::max((width - kMenuItemWidth * n - spacing * (n - 1)) / 2, spacing);
}

foundation::EdgeInsets TemplateEditorRules::zoomInsets(foundation::Size slot, foundation::Size content) {
    double dx = content.width < slot.width ? slot.width - content.width : 0;
    double dy = content.height < slot.height ? slot.height - content.height : 0;
    return {dy, dx, dy, dx};
}

double TemplateEditorRules::fillZoom(foundation::Size slot, foundation::Size photo) {
    if (photo.width <= 0 || photo.height <= 0) return 1;
    return std::max(slot.width / photo.width, slot.height / photo.height);
}

foundation::Point TemplateEditorRules::centredOffset(foundation::Size slot, foundation::Size content) {
    return {std::max(0.0, (content.width - slot.width) / 2), std::max(0.0, (content.height - slot.height) / 2)};
}

int64_t TemplateEditorRules::clampedQuality(int64_t quality) { return quality >= 1 && quality <= 3 ? quality : 2; }

double TemplateEditorRules::renderScale(int64_t quality, foundation::Size canvas) {
    double longSide = std::max(canvas.width, canvas.height);
    if (longSide <= 0) return 1;
    return double(clampedQuality(quality)) * 1024 / longSide;
}

}  // namespace velta
