#pragma once
// A progress ring: a track circle and an arc covering the progress (0..1,
// clamped), clockwise from its start point, with the value in the middle
// when showsText is on. Animated on the run loop's clock.
//
// The start point is twelve o'clock turned clockwise by `startRotation`
// (a fraction of a whole turn: 0.5 starts at six o'clock). The track is
// drawn `trackLineWidth` wide (the arc's width when unset; 0 draws no
// track). Callers that count in percent use value()/setValue(): the value
// runs from 0 to maxValue (100) and maps onto the progress. The text is
// the value rounded to a whole number followed by `unitString` ("%"), at
// `valueFontSize` points (half the radius when unset).

#include <optional>
#include <string>

#include "platform/ui/ProgressAnimation.h"
#include "platform/ui/View.h"

namespace ui {

class CircularProgressView : public View {
public:
    explicit CircularProgressView(foundation::Rect frame = {}) : View(frame) {}
    const char* className() const override { return "CircularProgressView"; }

    double progress() const { return progress_.target(); }
    void setProgress(double progress, bool animated = false);
    double presentationProgress() const { return progress_.current(); }
    // The progress in 0..maxValue.
    double value() const { return progress() * maxValue; }
    void setValue(double value, bool animated = false);
    // What the text shows now.
    std::string valueText() const;

    double lineWidth = 4;
    std::optional<double> trackLineWidth;
    double startRotation = 0;
    graphics::Color progressColor = graphics::Color::rgba(0, 122.0 / 255, 1);
    graphics::Color trackColor = graphics::Color::white(0.85);
    bool showsText = false;
    graphics::Color textColor = graphics::Color::black();
    std::optional<double> valueFontSize;
    std::string unitString = "%";
    double maxValue = 100;
    static constexpr double kAnimationDuration = 0.25;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    ProgressAnimation progress_;
};

}  // namespace ui
