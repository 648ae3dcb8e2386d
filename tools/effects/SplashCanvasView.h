#pragma once
// The splash screens' drawing view: the drawing screen's canvas view (one
// finger draws, two belong to the scroll view) that draws its large cached
// picture with the display quality of SplashDisplayQuality.h.

#include "kit/DrawingCanvasView.h"

namespace velta {

class SplashCanvasView : public DrawingCanvasView {
public:
    using DrawingCanvasView::DrawingCanvasView;
    const char* className() const override { return "SplashCanvasView"; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;
};

}  // namespace velta
