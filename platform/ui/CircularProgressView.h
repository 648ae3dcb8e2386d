#pragma once
// A progress ring: a track circle and an arc from twelve o'clock,
// clockwise, covering the progress (0..1, clamped), with the percentage
// in the middle when showsText is on. Animated on the run loop's clock.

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

    double lineWidth = 4;
    graphics::Color progressColor = graphics::Color::rgba(0, 122.0 / 255, 1);
    graphics::Color trackColor = graphics::Color::white(0.85);
    bool showsText = false;
    graphics::Color textColor = graphics::Color::black();
    static constexpr double kAnimationDuration = 0.25;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    ProgressAnimation progress_;
};

}  // namespace ui
