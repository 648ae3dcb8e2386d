#pragma once
// The machinery the splash screens share: a full-screen modal screen with a
// title bar (back, "Splash", save), a zoomable canvas (one finger draws, two
// fingers pan and pinch) holding a base image view and a drawing view, the
// round preview of the brush size, a magnifier that follows the finger, the
// one-time instruction ("InstructionColorSplash", shared by all splash
// screens), and undo and redo of the drawing view's strokes.
//
// The picture is made upright at scale 1 on entry (uprightEffectInput), so
// strokes land where the finger draws whatever the photo's orientation flag.
// The drawing view renders within the effect pixel budget: its render scale
// is the screen's scale, or the budget's fallback scale for large pictures
// (effectCanvasSize), so a 4000 x 3000 photo never asks for 108 million
// pixels per layer.
//
// Subclasses say what the canvas measures, build their bottom controls,
// prepare the drawing view once the screen has appeared, and save.

#include <functional>
#include <memory>
#include <string>

#include "kit/InkleDrawingViewDelegate.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"

namespace foundation { class Timer; }

namespace velta {

class DrawingScrollView;
class InkleDrawingView;

class SplashCanvasViewController : public ui::ViewController,
                                   public InkleDrawingViewDelegate,
                                   public ui::ScrollViewDelegate {
public:
    static constexpr const char* kStoryboard = "Nib";
    static constexpr const char* kInstructionKey = "InstructionColorSplash";
    static constexpr double kMaximumZoomScale = 3;
    static constexpr double kBottomPanelHeight = 150;

    SplashCanvasViewController();
    ~SplashCanvasViewController() override;

    // ---- Set by the presenter
    graphics::ImagePtr originalImage;

    // ---- Views
    std::shared_ptr<DrawingScrollView> scrollVw;
    ui::ViewPtr vwSub, vwContent, vwBottom;
    std::shared_ptr<ui::ImageView> baseImageView;
    std::shared_ptr<InkleDrawingView> drawingView;
    ui::ButtonPtr undoButton, redoButton, btnSave, btnBack;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::BlurView> blurPointer;
    ui::ViewPtr viewPointer;
    std::shared_ptr<ui::ImageView> imagMagnify;
    ui::ViewPtr viewInstruction;
    std::shared_ptr<ui::Label> lbl;
    ui::ButtonPtr btn;

    // ---- Actions
    void undo();
    void redo();
    // The brush-size slider under a finger: began shows the preview, moved
    // sets the line width (value / zoom) and resizes it, ended hides it.
    void widthChange(double value, ui::TouchPhase phase);
    void dismissInstruction();
    // Back: closes without an answer.
    void dismissController();
    virtual void saveImage() = 0;

    // ---- Brush-size preview
    void showPreview(double diameter);
    void resizePreview(double diameter);
    void hidePreview();

    double zoomScale() const;
    // The drawing view's pixels per point (the screen's, or the budget's).
    double canvasRenderScale() const { return renderScale_; }

    // ---- Scroll view
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;
    void scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) override;

    // ---- Drawing view
    void drawingViewWillBeginDrawUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) override;
    void drawingViewDrawingUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) override;
    void drawingViewDidEndDrawUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The canvas in points: the picture's size, or half of it.
    virtual foundation::Size canvasSize() const = 0;
    // Adds the screen's own controls to vwBottom (laid out by frame rules).
    virtual void buildControls() = 0;
    // Once, at load, after the shared steps.
    virtual void configureOnLoad() {}
    // Once the screen has appeared: set up the drawing view before the fit
    // layout (prepareDrawing) and finish after it (didLayoutCanvas).
    virtual void prepareDrawing() = 0;
    virtual void didLayoutCanvas() = 0;
    // The line width when a pinch ends at `zoom`.
    virtual double pinchLineWidth(double zoom) const = 0;
    // The side of the square the magnifier shows, in canvas points.
    virtual double magnifierSide() const = 0;

    // A button added to vwBottom that calls `action` with this screen.
    ui::ButtonPtr makeButton(const std::string& title, std::function<void(SplashCanvasViewController&)> action);
    void refreshUndoButtons();
    // Shows the preview at `diameter` and hides it a second later.
    void flashPreview(double diameter);
    // Hands the answer over, then closes, animated.
    void answerAndClose(const std::function<void()>& answer);
    std::shared_ptr<SplashCanvasViewController> selfPointer();

private:
    void buildTopBar();
    void buildCanvas();
    void buildOverlays();
    void fitCanvas();
    void showMagnifier();

    std::shared_ptr<foundation::Timer> hidePreviewTimer_;
    double renderScale_ = 1;
    bool laidOut_ = false;
};

}  // namespace velta
