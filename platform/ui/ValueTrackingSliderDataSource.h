#pragma once
// Supplies the text of a value-tracking slider's pop-up; optional.

#include <optional>
#include <string>

namespace ui {

class ValueTrackingSlider;

class ValueTrackingSliderDataSource {
public:
    virtual ~ValueTrackingSliderDataSource() = default;
    // The pop-up's text for `value` (nothing: the slider's own number).
    virtual std::optional<std::string> sliderStringForValue(ValueTrackingSlider&, double) { return std::nullopt; }
};

}  // namespace ui
