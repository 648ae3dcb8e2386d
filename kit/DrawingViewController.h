#pragma once
// The full-screen doodle screen: the caller's photo with a drawing view
// over it, four modes (line, glow, eraser, stamped brush), a colour strip,
// a brush strip, size / opacity / spacing sliders, undo and redo, pinch
// zoom with two-finger panning, a round preview of the brush size and a
// magnifier that follows the finger.
//
// Save hands back only the strokes: the drawing is cut to the box of its
// drawn pixels and delivered as a transparent picture with the box relative
// to the drawing area (DrawingScreenGeometry.h); nothing drawn delivers
// nothing. Then the screen closes itself.
//
// Made from the factory as ("Nib", "DrawingViewController"); the caller sets
// `originalImage` and `delegate` and presents it over full screen. Opened
// without a picture it draws over a generated sample.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/DrawingViewDelegate.h"
#include "kit/InkleDrawingViewDelegate.h"
#include "platform/graphics/Color.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"

namespace foundation { class Timer; }

namespace velta {

class DrawingScrollView;
class InkleDrawingView;

class DrawingViewController : public ui::ViewController,
                              public InkleDrawingViewDelegate,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate {
public:
    static constexpr const char* kStoryboard = "Nib";
    static constexpr const char* kIdentifier = "DrawingViewController";
    static constexpr const char* kInstructionKey = "InstructionDraw";
    static constexpr const char* kCellIdentifier = "CELL";
    static constexpr int kColorMarkerTag = 123654;
    static constexpr int kBrushCount = 19;
    static constexpr double kMaximumZoomScale = 3;
    static constexpr double kBrushModeLineWidth = 200;

    DrawingViewController();
    ~DrawingViewController() override;
    const char* className() const override { return "DrawingViewController"; }

    // ---- Set by the caller
    graphics::ImagePtr originalImage;
    std::weak_ptr<DrawingViewDelegate> delegate;

    // ---- State
    std::vector<graphics::Color> arrColor;
    std::optional<ui::IndexPath> selectedIndex;  // none counts as row 0 (white)
    std::vector<std::string> arrayBrushImages;
    ui::IndexPath selectedBrush;

    // ---- Views
    std::shared_ptr<DrawingScrollView> sv;
    ui::ViewPtr vwSub, vwContent;
    std::shared_ptr<ui::ImageView> baseImageView;
    std::shared_ptr<InkleDrawingView> drawingView;
    std::shared_ptr<ui::CollectionView> cv, cvBrush;
    ui::ButtonPtr btnLine, btnGlow, btnErase, btnBrush;
    std::shared_ptr<ui::Slider> slider, sliderSize, sliderAlpha, sliderSpacing;
    ui::ViewPtr stackSize, stackCustom;
    ui::ButtonPtr undoButton, reduButton, btnSave, btnBack;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::BlurView> blurPointer;
    ui::ViewPtr viewPointer;
    std::shared_ptr<ui::ImageView> imagMagnify;
    ui::ViewPtr viewInstruction;
    std::shared_ptr<ui::Label> lbl;
    ui::ButtonPtr btn;

    // ---- Actions
    void drawModeLineClick();
    void drawModeGlowClick();
    void drawModeEraseClick();
    void drawModeBrushClick();
    void undo();
    void redo();
    void SaveImage();
    void clear() { SaveImage(); }
    void widthChange(double value, ui::TouchPhase phase);
    void sizeChange() { setBrushImage(); }
    void alphaChange() { setBrushImage(); }
    void spacingChange(double value);
    void setBrushImage();
    void showCursor(double size);
    void changePointer(double size);
    void hideCursor();
    void dismissInstruction();
    // Closes the screen, animated.
    using ui::ViewController::dismiss;
    void dismiss();

    // ---- Pictures
    static graphics::ImagePtr captureView(const ui::View& view);
    static graphics::ImagePtr captureViewWithFrame(const ui::View& view, const foundation::Rect& frame);
    static foundation::Rect cropRectForImage(const graphics::ImagePtr& image);
    // A sample photo for a screen opened without one.
    static graphics::ImagePtr samplePicture();

    // ---- Scroll view (the strips' delegate answers are the drawing area's too)
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;
    void scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) override;

    // ---- Drawing view
    void drawingViewWillBeginDrawUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) override;
    void drawingViewDrawingUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) override;
    void drawingViewDidEndDrawUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) override;

    // ---- Strips
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void buildTopBar();
    void buildPanel();
    void buildOverlays();
    ui::ButtonPtr makeModeButton(const std::string& title, void (DrawingViewController::*action)());
    std::shared_ptr<ui::Slider> makeSlider(double minimum, double maximum, double value);
    void layoutDrawingArea();
    void chooseMode(const ui::ButtonPtr& chosen, bool brushPanel);
    void refreshUndoButtons();
    void showMagnifier();
    graphics::Color chosenColor() const;
    double zoomScale() const;

    std::shared_ptr<foundation::Timer> hideCursorTimer_;
    bool laidOut_ = false;
};

}  // namespace velta
