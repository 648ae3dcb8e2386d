#pragma once
// A slider with a pop-up over its thumb showing the value while a finger
// drags it: the data source's text for the value, else the number with up
// to maximumFractionDigits decimals. It also keeps a default value (marked
// on the track) that resetToDefaultValue() returns to.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ValueTrackingSliderDelegate.h"

namespace ui {

class ValueTrackingSlider : public Slider {
public:
    explicit ValueTrackingSlider(foundation::Rect frame = {});
    const char* className() const override { return "ValueTrackingSlider"; }

    void setValue(double value) override;

    void setDataSource(std::weak_ptr<ValueTrackingSliderDataSource> source) { dataSource_ = std::move(source); refresh(); }
    void setDelegate(std::weak_ptr<ValueTrackingSliderDelegate> delegate) { delegate_ = std::move(delegate); }

    // The pop-up's text for the current value, and whether it shows.
    std::string popUpText() const;
    bool isPopUpVisible() const { return !popUp_->isHidden(); }
    const LabelPtr& popUpView() const { return popUp_; }
    // Shows the pop-up even when no finger is on the slider.
    bool popUpAlwaysShown() const { return alwaysShown_; }
    void setPopUpAlwaysShown(bool on);
    int maximumFractionDigits = 2;

    const std::optional<double>& defaultValue() const { return default_; }
    void setDefaultValue(std::optional<double> value);
    // Moves to the default value and sends ValueChanged (nothing without one).
    void resetToDefaultValue();

    void draw(graphics::Context& context, const foundation::Rect& rect) override;

protected:
    bool beginTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;
    void cancelTracking() override;
    void layoutSubviews() override;

private:
    void showPopUp(bool show);
    void refresh();

    LabelPtr popUp_;
    bool alwaysShown_ = false;
    std::optional<double> default_;
    std::weak_ptr<ValueTrackingSliderDataSource> dataSource_;
    std::weak_ptr<ValueTrackingSliderDelegate> delegate_;
};

}  // namespace ui
