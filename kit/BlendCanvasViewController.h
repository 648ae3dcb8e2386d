#pragma once
// A canvas for trying the overlay blend view by hand and from the walk
// program: a generated photo under a blend view with a generated overlay
// (multiply at half opacity to begin with), a "Mode" button stepping
// through the blend modes (the label beside it names the mode), an
// "Eraser" button switching the eraser on and off (selected while on) and
// an opacity slider. Registered as "Kit" / "BlendCanvas".

#include <memory>
#include <string>

#include "kit/BlendingView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ViewController.h"

namespace velta {

class BlendCanvasViewController : public ui::ViewController {
public:
    const char* className() const override { return "BlendCanvasViewController"; }

    // The generated pictures, `size` points at `scale`.
    static graphics::ImagePtr samplePhoto(foundation::Size size, double scale);
    static graphics::ImagePtr sampleOverlay(foundation::Size size, double scale);
    // The name shown for a blend mode number.
    static std::string blendModeName(int32_t mode);

    std::shared_ptr<ui::ImageView> photoView;
    std::shared_ptr<BlendingView> blendingView;
    std::shared_ptr<ui::Button> modeButton;
    std::shared_ptr<ui::Label> modeLabel;
    std::shared_ptr<ui::Button> eraserButton;
    std::shared_ptr<ui::Slider> opacitySlider;

    void modeClick();
    void eraserClick();

protected:
    void loadView() override;
};

}  // namespace velta
