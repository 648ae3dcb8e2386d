#pragma once
// A hue and saturation wheel at a brightness: hue goes round the wheel
// (red at three o'clock, turning clockwise on screen), saturation grows
// from the grey centre to the rim. A finger on the wheel picks a colour
// and every change is handed to onColorChange, as is every change of
// brightness (the brightness slider beside the wheel sets it).

#include <functional>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/HSBColor.h"

namespace ui {

class ColorWheelView : public Control {
public:
    explicit ColorWheelView(foundation::Rect frame = {}) : Control(frame) {}
    const char* className() const override { return "ColorWheelView"; }

    graphics::Color color() const { return hsb_.toColor(); }
    const HSBColor& hsb() const { return hsb_; }
    // Sets the picked colour in code (reported to no one).
    void setColor(graphics::Color color);
    double brightness() const { return hsb_.brightness; }
    // Changes the brightness and reports the new colour.
    void setBrightness(double brightness);

    std::function<void(graphics::Color)> onColorChange;

    // The hue and saturation under a point (points outside the wheel take
    // the rim's), and where a hue and saturation sit.
    HSBColor colorAt(foundation::Point point) const;
    foundation::Point pointFor(double hue, double saturation) const;
    double radius() const;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

protected:
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;

private:
    void pick(const Touch& touch);
    void report();
    graphics::ImagePtr wheel(double scale);

    HSBColor hsb_{0, 0, 1, 1};
    graphics::ImagePtr wheel_;
    double wheelBrightness_ = -1;
};

}  // namespace ui
