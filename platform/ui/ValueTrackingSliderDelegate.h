#pragma once
// Hears a value-tracking slider's pop-up come and go; every method is optional.

namespace ui {

class ValueTrackingSlider;

class ValueTrackingSliderDelegate {
public:
    virtual ~ValueTrackingSliderDelegate() = default;
    virtual void sliderWillDisplayPopUpView(ValueTrackingSlider&) {}
    virtual void sliderDidHidePopUpView(ValueTrackingSlider&) {}
};

}  // namespace ui
