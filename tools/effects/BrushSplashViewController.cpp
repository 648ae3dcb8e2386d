/*
 * Runs a screen on which one picture lies in a drawing view and the finger either wipes it away or
 * paints it back. The slider and toggle are built first, since the load step sets the slider's
 * range from the picture's size. The preparation step then chooses the picture to load and starts
 * with the eraser, and the layout step loads it once the drawing view has its frame. That same
 * picture later serves as the pen's pattern, so the toggle relies on the preparation having run.
 * The slider's value drives the line width, the preview and the magnifier.
 */
#include "tools/effects/BrushSplashViewController.h"

#include "app/AppPictures.h"
#include "kit/InkleDrawingView.h"
#include "platform/graphics/Context.h"
#include "tools/effects/SplashBrushSize.h"
#include "tools/effects/SplashPictures.h"

namespace velta {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

constexpr double kCheckerSquare = 8;

// "TransperantPixcel" when the bundle has it, else a grey-and-white tile.
graphics::ImagePtr checkerTile() {
    if (auto picture = AppPictures::named("TransperantPixcel", 1)) return picture;
    // The drawn tile is 16 x 16 points: white, with grey squares at (0, 0) and (8, 8). Only the
    // diagonal is painted, so the colours still alternate across the seams when the tile repeats.
    auto context = graphics::Context::create({2 * kCheckerSquare, 2 * kCheckerSquare}, 1, true);
    if (!context) return nullptr;
    context->setFillColor(Color::whiteColor());
    context->fillRect({0, 0, 2 * kCheckerSquare, 2 * kCheckerSquare});
    context->setFillColor(Color::white(0.8));
    context->fillRect({0, 0, kCheckerSquare, kCheckerSquare});
    context->fillRect({kCheckerSquare, kCheckerSquare, kCheckerSquare, kCheckerSquare});
    return context->image();
}

}  // namespace

// Without a picture the size is empty, and configureOnLoad then asks for the brush sizes of extent
// 0.
Size BrushSplashViewController::canvasSize() const {
    return originalImage ? originalImage->size() : Size{};
}

void BrushSplashViewController::buildControls() {
    lineWidthSlider = std::make_shared<ui::Slider>();
    lineWidthSlider->minimumTrackTintColor = Color::whiteColor();
    lineWidthSlider->setFrameRule([](Size s) { return Rect{20, 60, s.width - 40, 30}; });
    std::weak_ptr<BrushSplashViewController> weak =
        std::static_pointer_cast<BrushSplashViewController>(selfPointer());
    lineWidthSlider->onValueChange = [weak](double value, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->widthChange(value, phase);
    };
    vwBottom->addSubview(lineWidthSlider);
    // The title names the tool that a tap will switch to, not the one in use; the eraser is first,
    // so it starts as "Brush".
    btnErase = makeButton("Brush", [](SplashCanvasViewController& s) {
        static_cast<BrushSplashViewController&>(s).eraseClick();
    });
    btnErase->setFrameRule([](Size) { return Rect{16, 4, 64, 32}; });
}

void BrushSplashViewController::configureOnLoad() {
    const Size picture = canvasSize();
    // A 1200 x 800 picture gives an extent of 2000.
    const auto size = SplashBrushSize::forExtent(picture.width + picture.height);
    lineWidthSlider->setMinimumValue(size.minimum);
    lineWidthSlider->setMaximumValue(size.maximum);
    lineWidthSlider->setValue(size.value);
    if (look_.checkerboardBehind) {
        imageBg = std::make_shared<ui::View>();
        imageBg->setBackgroundPattern(checkerTile());
        // Placed under the drawing view so that the checkerboard shows through where the picture
        // is wiped away.
        vwSub->insertSubviewBelow(imageBg, drawingView.get());
    }
}

void BrushSplashViewController::prepareDrawing() {
    grayScalImage = look_.loadsGreyCopy ? SplashPictures::blackAndWhite(originalImage) : originalImage;
    // If the grey copy cannot be made, the original takes its place, as both loadImage and the
    // pen's pattern need a picture.
    if (!grayScalImage) grayScalImage = originalImage;
    if (look_.loadsGreyCopy) baseImageView->setImage(originalImage);
    drawingView->setLineWidth(lineWidthSlider->value());
    drawingView->setDrawTool(kToolEraser);
}

void BrushSplashViewController::didLayoutCanvas() {
    // The backdrop has no frame rule of its own, so it copies the drawing view's frame after each
    // canvas layout.
    if (imageBg) imageBg->setFrame(drawingView->frame());
    drawingView->loadImage(grayScalImage);
    refreshUndoButtons();
    flashPreview(lineWidthSlider->value());
}

// Dividing by the zoom keeps the stroke equally wide on screen: a slider value of 20 at zoom 2
// gives a line of 10, shown as 20.
double BrushSplashViewController::pinchLineWidth(double zoom) const { return lineWidthSlider->value() / zoom; }

double BrushSplashViewController::magnifierSide() const { return 4 * lineWidthSlider->value(); }

void BrushSplashViewController::eraseClick() {
    if (drawingView->drawTool() == kToolPen) {
        drawingView->setDrawTool(kToolEraser);
        btnErase->setTitle("Brush");
        btnErase->setImage(AppPictures::named("eraserBrush", 1));
        return;
    }
    // The pen strokes with the picture that was loaded, not with `originalImage`, so on the grey
    // look it brings back grey.
    drawingView->setDrawTool(kToolPen);
    drawingView->setGloColor(Color::clear());
    drawingView->setLineColor(graphics::Paint::tiled(grayScalImage));
    btnErase->setTintColor(Color::whiteColor());
    btnErase->setTitle("Erase");
    btnErase->setImage(AppPictures::named("draw", 1));
}

}  // namespace velta
