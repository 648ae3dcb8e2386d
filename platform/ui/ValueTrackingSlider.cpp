/*
 * Keeps a label as a subview and turns value changes into new text, a new size and a new place for
 * it beside the thumb. refresh() writes the text and lays out at once, and layoutSubviews() then
 * measures that text, so the two run in that order. showPopUp() is where later changes of
 * visibility pass, and the delegate hears of real changes only.
 */
#include "platform/ui/ValueTrackingSlider.h"

#include <cmath>
#include <cstdio>

#include "platform/graphics/Context.h"

namespace ui {

using foundation::Point;
using foundation::Rect;

ValueTrackingSlider::ValueTrackingSlider(Rect frame) : Slider(frame), popUp_(std::make_shared<Label>()) {
    popUp_->setHidden(true);
    popUp_->setTextAlignment(graphics::TextAlignment::Center);
    popUp_->setTextColor(graphics::Color::whiteColor());
    popUp_->setFont(graphics::Font::boldSystemFont(14));
    popUp_->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.75));
    popUp_->setCornerRadius(6);
    popUp_->setUserInteractionEnabled(false);
    addSubview(popUp_);
}

void ValueTrackingSlider::setValue(double value) {
    Slider::setValue(value);
    refresh();
}

std::string ValueTrackingSlider::popUpText() const {
    if (auto source = dataSource_.lock())
        if (auto text = source->sliderStringForValue(const_cast<ValueTrackingSlider&>(*this), value())) return *text;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(maximumFractionDigits, 0, 10), value());
    std::string s = buffer;
    // Zeros go only after a decimal point, or 100 would end as 1. With two digits 2.50 becomes
    // 2.5, and 3.00 becomes 3.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.001 prints as -0.00 and is trimmed to -0.
    if (s == "-0") s = "0";
    return s;
}

void ValueTrackingSlider::refresh() {
    if (!popUp_) return;  // during construction
    popUp_->setText(popUpText());
    setNeedsLayout();
    layoutIfNeeded();  // the pop-up keeps up with the thumb
}

void ValueTrackingSlider::layoutSubviews() {
    foundation::Size text = popUp_->sizeThatFits({0, 0});
    double w = text.width + 16, h = text.height + 8;
    Rect thumb = thumbRect();
    // The label keeps a gap of 8 to the thumb, left of it on a vertical slider and above it on a
    // horizontal one.
    if (isVertical()) popUp_->setFrame({thumb.minX() - 8 - w, thumb.midY() - h / 2, w, h});
    else popUp_->setFrame({thumb.midX() - w / 2, thumb.minY() - 8 - h, w, h});
}

void ValueTrackingSlider::showPopUp(bool show) {
    show = show || alwaysShown_;
    // Asking for the state it is already in ends here, so the delegate gets no repeated calls.
    if (show == isPopUpVisible()) return;
    auto d = delegate_.lock();
    if (show && d) d->sliderWillDisplayPopUpView(*this);
    popUp_->setHidden(!show);
    if (!show && d) d->sliderDidHidePopUpView(*this);
}

void ValueTrackingSlider::setPopUpAlwaysShown(bool on) {
    alwaysShown_ = on;
    // Switching it off during a drag leaves the pop-up showing until tracking ends.
    showPopUp(isTracking());
}

void ValueTrackingSlider::setDefaultValue(std::optional<double> value) {
    if (value) value = clampedValue(*value);
    default_ = value;
    setNeedsDisplay();
}

void ValueTrackingSlider::resetToDefaultValue() {
    if (!default_) return;
    setValue(*default_);
    valueChangedBy(TouchPhase::Ended);
}

bool ValueTrackingSlider::beginTracking(const Touch& touch) {
    // The pop-up shows before the first value is sent, so it can be read then.
    refresh();
    layoutIfNeeded();
    showPopUp(true);
    bool tracking = Slider::beginTracking(touch);
    // The base class may refuse the touch; the early show is then taken back.
    if (!tracking) showPopUp(false);
    return tracking;
}

void ValueTrackingSlider::endTracking(const Touch& touch) {
    Slider::endTracking(touch);
    showPopUp(false);
}

void ValueTrackingSlider::cancelTracking() {
    Slider::cancelTracking();
    showPopUp(false);
}

void ValueTrackingSlider::draw(graphics::Context& context, const Rect& rect) {
    // Drawn before the base class paints, so the slider's own parts lie over the mark.
    if (default_) {
        // A small mark across the track at the default value.
        Point p = pointForValue(*default_);
        context.setFillColor(graphics::Color::white(0.5));
        if (isVertical()) context.fillRect({p.x - 6, p.y - 1, 12, 2});
        else context.fillRect({p.x - 1, p.y - 6, 2, 12});
    }
    Slider::draw(context, rect);
}

}  // namespace ui
