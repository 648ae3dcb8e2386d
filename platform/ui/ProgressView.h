#pragma once
// A horizontal progress bar: progress 0..1 (clamped), moved at once or
// animated on the run loop's clock.

#include "platform/ui/ProgressAnimation.h"
#include "platform/ui/View.h"

namespace ui {

class ProgressView : public View {
public:
    explicit ProgressView(foundation::Rect frame = {}) : View(frame) {}
    const char* className() const override { return "ProgressView"; }

    double progress() const { return progress_.target(); }
    void setProgress(double progress, bool animated = false);
    // What the bar shows now (between the old and new progress while animating).
    double presentationProgress() const { return progress_.current(); }

    graphics::Color progressTintColor = graphics::Color::rgba(0, 122.0 / 255, 1);
    graphics::Color trackTintColor = graphics::Color::white(0.85);
    static constexpr double kAnimationDuration = 0.25;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    ProgressAnimation progress_;
};

}  // namespace ui
