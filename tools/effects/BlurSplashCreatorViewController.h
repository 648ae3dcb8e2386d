#pragma once
// The blur and mosaic screen: the finger paints blur or mosaic onto the
// picture and the eraser wipes painted strokes away again. The drawing view
// holds only the strokes; the pen strokes with the blurred or the mosaic
// copy as a pattern. The canvas works at half the picture's size, and both
// copies are wrapped at scale 2 so that they measure the canvas exactly.
//
// Modes (buttons Blur, Mosaic, Eraser, Size): each of the first three shows
// its panel and takes its size slider's value / zoom as line width; Size
// hides every panel, selects nothing and keeps the tool. A copy is made
// again only when a strength slider is released; strokes already painted
// keep the look they were painted with.
//
// Save draws the strokes, scaled to the picture, over the picture (scale 1)
// and answers setColorSplasedImage; without strokes the picture itself.
//
// Made from the factory as ("Nib", "BlurSplashCreatorViewController").

#include <memory>

#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "tools/effects/ColorSplashCreatorDelegate.h"
#include "tools/effects/SplashCanvasViewController.h"

namespace velta {

class BlurSplashCreatorViewController : public SplashCanvasViewController,
                                        public ui::ValueTrackingSliderDataSource {
public:
    static constexpr const char* kIdentifier = "BlurSplashCreatorViewController";
    static constexpr const char* kNewBrushKey = "NewBrush";
    static constexpr int kToolPen = 1, kToolEraser = 9;

    enum class Mode { None, Blur, Mosaic, Eraser };

    const char* className() const override { return "BlurSplashCreatorViewController"; }

    std::shared_ptr<BlurSplashCreatorDelegate> delegate;  // owned: answered once, on save

    graphics::ImagePtr blurImage, pixcelratedImage;
    ui::ButtonPtr btnBlur, btnPixcel, btnEraser, btnSize;
    std::shared_ptr<ui::Label> lblBlur, lblPixcel, lblEraser, lblSize;
    ui::ViewPtr viewBlur, viewPixcel, viewEraser;
    std::shared_ptr<ui::ValueTrackingSlider> sliderSizeBlur, sliderIntensityBlur, sliderSizePixcel,
        sliderIntensityPixcel, sliderSize;

    Mode mode() const { return mode_; }

    // ---- Actions
    void blurClick();
    void pixcelClick();
    void eraseClick();
    void sizeClick();
    void blurIntensityChange(ui::TouchPhase phase);
    void pixcelIntensityChange(ui::TouchPhase phase);
    void saveImage() override;

    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

protected:
    void viewWillAppear(bool animated) override;
    foundation::Size canvasSize() const override;
    void buildControls() override;
    void configureOnLoad() override;
    void prepareDrawing() override;
    void didLayoutCanvas() override;
    double pinchLineWidth(double zoom) const override;
    double magnifierSide() const override;

private:
    struct ModeParts {
        Mode mode;
        ui::ButtonPtr button;
        ui::ViewPtr panel;
        std::shared_ptr<ui::ValueTrackingSlider> size;
    };
    std::vector<ModeParts> modeParts() const;
    void selectMode(Mode mode);
    void strokeWithSelectedCopy();
    std::shared_ptr<ui::ValueTrackingSlider> makeSlider(const ui::ViewPtr& panel, double y,
                                                        std::function<void(BlurSplashCreatorViewController&, double,
                                                                           ui::TouchPhase)> change);
    ui::ViewPtr makePanel();
    void makeModeButton(ui::ButtonPtr& button, std::shared_ptr<ui::Label>& label, const std::string& caption, int index,
                        void (BlurSplashCreatorViewController::*action)());

    Mode mode_ = Mode::None;
};

}  // namespace velta
