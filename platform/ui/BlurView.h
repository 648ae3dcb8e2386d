#pragma once
// Frosted glass: when drawn, it takes a picture of what lies beneath it in
// its tree (ui::snapshotBeneath: every view painted before it), blurs it with graphics::Blur
// and draws it, with a tint of its style on top. Subviews draw sharp over it.

#include "platform/ui/View.h"

namespace ui {

enum class BlurEffectStyle { ExtraLight, Light, Dark };

class BlurView : public View {
public:
    explicit BlurView(BlurEffectStyle style = BlurEffectStyle::Light, foundation::Rect frame = {})
        : View(frame), style_(style) {}
    const char* className() const override { return "BlurView"; }

    BlurEffectStyle style() const { return style_; }
    void setStyle(BlurEffectStyle style) { style_ = style; setNeedsDisplay(); }
    // Gaussian blur radius in points (sigma = radius / 2).
    double blurRadius = 20;
    // The tint laid over the blurred picture for the style.
    graphics::Color tintColor() const;

    bool drawsContent() const override { return true; }
    bool drawsWhatLiesBeneath() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    BlurEffectStyle style_;
};

}  // namespace ui
