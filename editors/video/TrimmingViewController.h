#pragma once
// The video editor's tool for one clip: "Trim Video" keeps a range of the
// clip's file, "Cut Video" removes one (the clip keeps the part before it
// and the part after it comes back to the editor as a new clip), "Adjust
// Speed" sets its playback speed. It edits the editor's clip record in
// place on Save and renders nothing.
//
// Storyboard "Video", identifier "TrimmingViewController"; the editor sets
// `videoObject`, `delegate` and, from a clip's speed button, `isSpeed`.
//
// Kept safe: a trim whose end is not after its start is refused with a
// message; a cut drops a piece of no length (a cut from the very start
// leaves only the part after it in the clip) and refuses a cut that would
// leave nothing; the speed slider never goes below 0.1.

#include <memory>

#include "editors/video/TrimmingVideoDelegate.h"
#include "editors/video/VideoTrimPreview.h"
#include "model/VideoObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ViewController.h"

namespace velta {

class TrimmingViewController : public ui::ViewController {
public:
    static constexpr double kMinimumSpeed = 0.1, kMaximumSpeed = 4.0;
    static constexpr const char* kEmptyRangeText = "The end must come after the start.";
    static constexpr const char* kNothingLeftText = "Cutting this part would leave nothing of the clip.";

    TrimmingViewController() = default;
    const char* className() const override { return "TrimmingViewController"; }

    // ---- Inputs
    std::weak_ptr<VideoObject> videoObject;
    std::weak_ptr<TrimmingVideoDelegate> delegate;
    bool isSpeed = false;

    // ---- Outlets
    std::shared_ptr<VideoTrimPreview> preview;
    ui::LabelPtr lblTitle, lblSpeedValue;
    ui::ButtonPtr btnTrim, btnMultiCut, btnSpeed, btnSave, btnBack, btnResetSpeed;
    ui::ViewPtr viewTrim, viewSpeed;
    std::shared_ptr<ui::Slider> sliderSpeed;

    // ---- Actions
    void TrimClicked(bool cut);
    void SpeedClicked();
    void sliderSpeedValueChange();
    void resetSpeed();
    // False (with a message) when the markers give nothing to keep.
    bool saveClicked();
    void backClicked();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    std::shared_ptr<TrimmingViewController> self();
    void buildPanels(ui::View& root, double top);
    void selectPanel(const ui::ButtonPtr& selected);
    void showSpeed(double value);
    void finish();
};

}  // namespace velta
