#pragma once
// A slider: a value between a minimum and a maximum (clamped, optionally
// stepped), moved by dragging its thumb along a horizontal track or, in
// the vertical variant, a track whose bottom is the minimum.
//
// Every ValueChanged carries the phase of the touch behind it
// (trackingPhase()): Began when the finger lands on the thumb, Moved for
// each move while `continuous`, Ended when it lifts (also Cancelled). A
// slider that is not continuous sends only the Ended one. onValueChange
// hears the same sends with the value and phase.
//
// Slider::appearance() holds colours for every slider made from then on:
// a new slider starts with the colours set there (the others keep their
// defaults) and may assign its own afterwards. Sliders already made keep
// theirs. Main thread only; `Slider::appearance() = {}` clears it.

#include <functional>
#include <optional>

#include "platform/ui/Control.h"

namespace ui {

struct SliderAppearance {
    std::optional<graphics::Color> minimumTrackTintColor;
    std::optional<graphics::Color> maximumTrackTintColor;
    std::optional<graphics::Color> thumbTintColor;
};

class Slider : public Control {
public:
    explicit Slider(foundation::Rect frame = {}) : Control(frame) {}
    static SliderAppearance& appearance();
    const char* className() const override { return "Slider"; }

    double minimumValue() const { return min_; }
    void setMinimumValue(double value);
    double maximumValue() const { return max_; }
    void setMaximumValue(double value);
    double value() const { return value_; }
    // Clamps (and steps) the value; sends nothing.
    virtual void setValue(double value);
    // 0: any value; else values are minimum + k * step.
    double stepValue() const { return step_; }
    void setStepValue(double step);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }
    bool isVertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; setNeedsDisplay(); }

    graphics::Color minimumTrackTintColor =
        appearance().minimumTrackTintColor.value_or(graphics::Color::rgba(0, 122.0 / 255, 1));
    graphics::Color maximumTrackTintColor = appearance().maximumTrackTintColor.value_or(graphics::Color::white(0.8));
    graphics::Color thumbTintColor = appearance().thumbTintColor.value_or(graphics::Color::whiteColor());
    double thumbDiameter = 28;

    std::function<void(double value, TouchPhase phase)> onValueChange;

    // The value a point on the track stands for, and where the thumb sits.
    double valueForPoint(foundation::Point point) const;
    foundation::Point pointForValue(double value) const;
    foundation::Rect thumbRect() const;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

protected:
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;
    void cancelTracking() override;
    // Sends ValueChanged for a touch phase (and calls onValueChange).
    virtual void valueChangedBy(TouchPhase phase);
    double clampedValue(double value) const;

private:
    void follow(const Touch& touch);

    double min_ = 0, max_ = 1, value_ = 0, step_ = 0;
    bool continuous_ = true;
    bool vertical_ = false;
    foundation::Point grabOffset_;  // from the thumb's centre to the finger
};

}  // namespace ui
