#pragma once
// An on/off switch: a tap flips it and sends ValueChanged; setOn() in code
// sends nothing. The knob slides on the run loop's clock when animated.

#include "platform/ui/Control.h"
#include "platform/ui/ProgressAnimation.h"

namespace ui {

class Switch : public Control {
public:
    static constexpr foundation::Size kSize{51, 31};
    explicit Switch(foundation::Rect frame = {{0, 0}, kSize}) : Control(frame) {}
    const char* className() const override { return "Switch"; }

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);

    graphics::Color onTintColor = graphics::Color::rgba(52.0 / 255, 199.0 / 255, 89.0 / 255);
    graphics::Color offTintColor = graphics::Color::white(0.88);
    graphics::Color thumbTintColor = graphics::Color::whiteColor();
    static constexpr double kAnimationDuration = 0.2;

    // How far the knob has travelled (0 off .. 1 on) as drawn now.
    double knobPosition() const { return knob_.current(); }
    foundation::Size sizeThatFits(foundation::Size) const override { return kSize; }

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

protected:
    void endTracking(const Touch& touch) override;

private:
    bool on_ = false;
    ProgressAnimation knob_;
};

}  // namespace ui
