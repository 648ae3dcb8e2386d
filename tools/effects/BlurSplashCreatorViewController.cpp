/*
 * Lets the user paint a blurred or mosaic copy of a photo onto the photo and rub it out again.
 * Loading sets up the sliders and makes both copies. A mode button goes through selectMode for the
 * panel and line width, then sets the tool; the two painting modes also hand their copy to the
 * drawing view as a tiled paint. Releasing a strength slider remakes its copy, and saving merges
 * the strokes into the photo for the delegate.
 */
#include "tools/effects/BlurSplashCreatorViewController.h"

#include "kit/InkleDrawingView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Application.h"
#include "platform/ui/ScreenFactory.h"
#include "tools/effects/SplashBrushSize.h"
#include "tools/effects/SplashPictures.h"

namespace velta {

VELTA_REGISTER_SCREEN("Nib", "BlurSplashCreatorViewController", BlurSplashCreatorViewController);

using foundation::Size;
using graphics::Color;

namespace {

// Strength ranges: the blur radius is 10 x the value, the mosaic cell 80 x.
constexpr double kBlurStrengthMinimum = 1, kBlurStrengthMaximum = 5;
// With the factors above, the blur radius runs from 10 to 50 and the mosaic cell from 20 to 100.
constexpr double kMosaicMinimum = 0.25, kMosaicMaximum = 1.25;

}  // namespace

Size BlurSplashCreatorViewController::canvasSize() const {
    if (!originalImage) return {};
    const Size picture = originalImage->size();
    return {picture.width / 2, picture.height / 2};
}

// Mode::None has no row here, so selecting it hides every panel, and code that searches these rows
// has to handle finding no match.
std::vector<BlurSplashCreatorViewController::ModeParts> BlurSplashCreatorViewController::modeParts() const {
    return {{Mode::Blur, btnBlur, viewBlur, sliderSizeBlur},
            {Mode::Mosaic, btnPixcel, viewPixcel, sliderSizePixcel},
            {Mode::Eraser, btnEraser, viewEraser, sliderSize}};
}

// ---- Life cycle

void BlurSplashCreatorViewController::configureOnLoad() {
    const Size picture = originalImage->size();
    const auto size = SplashBrushSize::forExtent(picture.width / 2 + picture.height);
    for (const auto& slider : {sliderSize, sliderSizeBlur, sliderSizePixcel}) {
        slider->setMinimumValue(size.minimum);
        slider->setMaximumValue(size.maximum);
        slider->setValue(size.value);
    }
    sliderIntensityBlur->setMinimumValue(kBlurStrengthMinimum);
    sliderIntensityBlur->setMaximumValue(kBlurStrengthMaximum);
    sliderIntensityBlur->setValue(kBlurStrengthMinimum);
    sliderIntensityPixcel->setMinimumValue(kMosaicMinimum);
    sliderIntensityPixcel->setMaximumValue(kMosaicMaximum);
    sliderIntensityPixcel->setValue(kMosaicMinimum);
    drawingView->setClipsToBounds(true);
    // Both copies read their strength from the sliders, so they are made after the sliders have
    // their starting values.
    blurImage = SplashPictures::blurred(originalImage, sliderIntensityBlur->value());
    pixcelratedImage = SplashPictures::pixellated(originalImage, sliderIntensityPixcel->value());
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(kNewBrushKey, true);
    defaults.synchronize();
    // The self pointer is first cast down to this class, and only from there to the data source
    // interface that the class implements.
    auto source = std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(
        std::static_pointer_cast<BlurSplashCreatorViewController>(selfPointer()));
    for (const auto& slider : {sliderSizeBlur, sliderIntensityBlur, sliderSizePixcel, sliderIntensityPixcel, sliderSize}) {
        slider->setDefaultValue(slider->minimumValue());
        slider->setDataSource(source);
    }
}

void BlurSplashCreatorViewController::viewWillAppear(bool animated) {
    sys::Application::shared().setStatusBarStyle(sys::StatusBarStyle::LightContent, true);
    SplashCanvasViewController::viewWillAppear(animated);
    blurClick();
}

void BlurSplashCreatorViewController::prepareDrawing() {
    baseImageView->setImage(originalImage);
    drawingView->setLineWidth(sliderSize->value());
    drawingView->setDrawTool(kToolPen);
    drawingView->setGloColor(Color::clear());
    strokeWithSelectedCopy();
}

void BlurSplashCreatorViewController::didLayoutCanvas() {
    blurClick();
    // Comes after blurClick(), which sets the line width that the preview shows.
    flashPreview(drawingView->lineWidth());
}

double BlurSplashCreatorViewController::pinchLineWidth(double zoom) const {
    // Dividing by the zoom keeps a stroke equally wide on the screen: a slider at 20 gives a line
    // of 10 at zoom 2. With no mode selected the answer is 0.
    for (const auto& parts : modeParts())
        if (parts.mode == mode_) return parts.size->value() / zoom;
    return 0;
}

double BlurSplashCreatorViewController::magnifierSide() const { return 4 * drawingView->lineWidth(); }

// ---- Modes

void BlurSplashCreatorViewController::selectMode(Mode mode) {
    mode_ = mode;
    for (const auto& parts : modeParts()) {
        parts.panel->setHidden(parts.mode != mode);
        if (parts.mode == mode) drawingView->setLineWidth(parts.size->value() / zoomScale());
    }
    // The loop above finds no row for None, so the width comes from the general size slider.
    if (mode == Mode::None) drawingView->setLineWidth(sliderSize->value() / zoomScale());
    for (const auto& button : {btnBlur, btnPixcel, btnEraser, btnSize}) {
        const bool selected = (button == btnBlur && mode == Mode::Blur) ||
                              (button == btnPixcel && mode == Mode::Mosaic) ||
                              (button == btnEraser && mode == Mode::Eraser);
        button->setBorderWidth(2);
        button->setBorderColor(selected ? Color::whiteColor() : Color::white(0.2));
    }
}

void BlurSplashCreatorViewController::strokeWithSelectedCopy() {
    const auto& copy = mode_ == Mode::Blur ? blurImage : pixcelratedImage;
    // Without a copy the paint set earlier stays in use.
    if (copy) drawingView->setLineColor(graphics::Paint::tiled(copy));
}

void BlurSplashCreatorViewController::blurClick() {
    selectMode(Mode::Blur);
    drawingView->setDrawTool(kToolPen);
    drawingView->setGloColor(Color::clear());
    strokeWithSelectedCopy();
}

void BlurSplashCreatorViewController::pixcelClick() {
    selectMode(Mode::Mosaic);
    drawingView->setDrawTool(kToolPen);
    drawingView->setGloColor(Color::clear());
    strokeWithSelectedCopy();
}

void BlurSplashCreatorViewController::eraseClick() {
    selectMode(Mode::Eraser);
    // Only the tool changes here; the colour stays as it was, and the painting modes set the pen
    // again when they are chosen.
    drawingView->setDrawTool(kToolEraser);
}

// The tool is left alone, so an eraser chosen before remains an eraser while its size is set.
void BlurSplashCreatorViewController::sizeClick() { selectMode(Mode::None); }

// ---- Strength

void BlurSplashCreatorViewController::blurIntensityChange(ui::TouchPhase phase) {
    // The copy is remade from the whole photo, so this waits until the finger lifts instead of
    // running on each movement.
    if (phase != ui::TouchPhase::Ended) return;
    // If no new copy can be made, the former one is kept and painting goes on with it.
    if (auto copy = SplashPictures::blurred(originalImage, sliderIntensityBlur->value())) blurImage = copy;
    strokeWithSelectedCopy();
}

void BlurSplashCreatorViewController::pixcelIntensityChange(ui::TouchPhase phase) {
    if (phase != ui::TouchPhase::Ended) return;
    if (auto copy = SplashPictures::pixellated(originalImage, sliderIntensityPixcel->value())) pixcelratedImage = copy;
    strokeWithSelectedCopy();
}

std::optional<std::string> BlurSplashCreatorViewController::sliderStringForValue(ui::ValueTrackingSlider& slider,
                                                                                 double value) {
    // The pop-up text is worked out relative to the slider's default, or to its minimum when no
    // default is set.
    const double d = slider.defaultValue().value_or(slider.minimumValue());
    return SplashBrushSize::popUpText(value, d, slider.minimumValue(), slider.maximumValue());
}

// ---- Saving

void BlurSplashCreatorViewController::saveImage() {
    // The strokes are merged before the screen closes. Picture and delegate are copied into the
    // closure, so it needs nothing from this screen, and the delegate is not called when there is
    // no picture.
    auto picture = drawingView->applyDrawToImage(baseImageView->image());
    auto receiver = delegate;
    answerAndClose([picture, receiver] {
        if (receiver && picture) receiver->setColorSplasedImage(picture);
    });
}

}  // namespace velta
