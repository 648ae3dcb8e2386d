#pragma once
// The height adjust screen: a horizontal band marked on the photo (a
// full-width view whose marked region is its frame less a 20-point handle
// at the top and at the bottom) and a slider that stretches the band
// vertically while the parts above and below keep their size
// (HeightStretch). Dragging the band's top or bottom handle zone (40
// points) moves that edge; dragging its middle moves the band. A new drag
// starts from the picture on show, so stretches build on one another, and
// returns the slider to 0. The band stays inside the canvas.
//
// Made from the factory as ("Image", "HeightAdjustViewController"); the
// presenter sets `originalImage` and `delegate` and pushes it. Done sends
// the picture on show to the delegate and pops; Back pops and sends
// nothing.

#include <memory>

#include "editors/photo/HeightAdjustingDelegate.h"
#include "editors/photo/HeightStretch.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ViewController.h"

namespace velta {

class HeightAdjustViewController : public ui::ViewController, public ui::ValueTrackingSliderDataSource {
public:
    static constexpr const char* kStoryboard = "Image";
    static constexpr const char* kIdentifier = "HeightAdjustViewController";
    static constexpr const char* kInstructionFlag = "InstructionHeightAdjust";
    static constexpr double kHandle = 20;      // drawn handle above and below the marked region
    static constexpr double kHandleZone = 40;  // where a touch moves one edge
    static constexpr double kSliderMaximum = 1;

    const char* className() const override { return "HeightAdjustViewController"; }

    // ---- Set by the presenter
    graphics::ImagePtr originalImage;
    std::shared_ptr<HeightAdjustingDelegate> delegate;

    // ---- State
    double xCenterPercentage = 0.25;
    double heightPercentage = 0.5;
    double initialCenterY = 0;
    foundation::Point initialTouchPoint;
    foundation::Size initialSize;

    // ---- Views
    ui::ViewPtr viewMain;
    std::shared_ptr<ui::ImageView> imageMain;
    ui::ViewPtr viewSelected;
    double conSelectedViewCenterX = 0;  // the band's vertical offset on the canvas
    double conSelectedViewHeight = 0;
    std::shared_ptr<ui::ValueTrackingSlider> slider;
    ui::ButtonPtr btnBack, btnDone;

    // ---- Actions
    void doneClicked();
    void backClicked();
    void sliderHeightAdjustChnaging(double value, ui::TouchPhase phase);
    void selectedViewMoved(ui::GestureRecognizer& pan);
    void manageImage(double value);
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<HeightAdjustViewController> self();
    void layoutCanvas();
    void placeBand();
    ui::ButtonPtr titleButton(const std::string& title, foundation::Rect frame, void (HeightAdjustViewController::*action)());
    enum class DragZone { Top, Bottom, Whole };
    DragZone zone_ = DragZone::Whole;
    foundation::Rect canvasArea_;
};

}  // namespace velta
