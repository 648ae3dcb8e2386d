#pragma once
// The stand-alone speed tool: the movie previews at the rate on the slider
// (a tenth at a time, 0.1x to 4x); Save hands the movie and the rate to the
// share screen, which renders the re-timed movie. Back asks first. The
// watermark panel is set up once, when the screen loads, without choosing
// a row: the first watermark picked is white.
//
// Storyboard "Tools", identifier "SpeedVideoToolViewController"; the opener
// sets `mainURL`.

#include <memory>

#include "editors/videotools/VideoToolScreen.h"
#include "platform/ui/Slider.h"

namespace velta {

class SpeedVideoToolViewController : public VideoToolScreen {
public:
    static constexpr double kMinimumSpeed = 0.1, kMaximumSpeed = 4.0;
    const char* className() const override { return "SpeedVideoToolViewController"; }

    std::shared_ptr<ui::Slider> sliderSpeed;
    ui::LabelPtr lblSpeedValue;
    ui::ButtonPtr btnResetSpeed;
    void sliderSpeedValueChange();
    void resetSpeed();
    void saveClicked() override;
    void backClicked() override { leave(true); }

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void showSpeed(double value);
};

}  // namespace velta
