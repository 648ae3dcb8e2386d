#pragma once
// The one-brush splash screen, the common body of the colour splash and the
// eraser (their differences are a SplashLook). The drawing view holds the
// loaded picture (the grey copy or the picture itself); the eraser tool
// wipes it away and the pen, stroking with the loaded picture as a pattern
// aligned with the drawing view's origin, paints it back exactly where it
// passes. The toggle button switches between the two; the eraser is first.
//
// Brush size from the picture's w x h points: SplashBrushSize::forExtent(w + h).

#include <memory>

#include "platform/ui/Slider.h"
#include "tools/effects/SplashCanvasViewController.h"
#include "tools/effects/SplashLook.h"

namespace velta {

class BrushSplashViewController : public SplashCanvasViewController {
public:
    static constexpr int kToolPen = 1, kToolEraser = 9;

    explicit BrushSplashViewController(SplashLook look) : look_(look) {}

    std::shared_ptr<ui::Slider> lineWidthSlider;
    ui::ButtonPtr btnErase;    // the brush toggle
    ui::ViewPtr imageBg;       // behind the drawing view (checkerboard look only)
    graphics::ImagePtr grayScalImage;  // the picture loaded into the drawing view

    const SplashLook& look() const { return look_; }
    // The brush toggle: eraser <-> pen painting the loaded picture back.
    void eraseClick();

protected:
    foundation::Size canvasSize() const override;
    void buildControls() override;
    void configureOnLoad() override;
    void prepareDrawing() override;
    void didLayoutCanvas() override;
    double pinchLineWidth(double zoom) const override;
    double magnifierSide() const override;

private:
    SplashLook look_;
};

}  // namespace velta
