/*
 * Previews a movie at the speed chosen on a slider and passes that speed to the share screen.
 * loadView builds the common tool screen, then adds the slider, its label and Reset under the
 * preview. A slider move is rounded, shown in the label and sent to the preview. The slider is
 * where the chosen speed is kept: viewWillAppear and saveClicked both read it from there.
 */
#include "editors/videotools/SpeedVideoToolViewController.h"


#include "app/AppDelegate.h"
#include "platform/foundation/Format.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "SpeedVideoToolViewController", SpeedVideoToolViewController);

void SpeedVideoToolViewController::loadView() {
    auto screen = ui::Window::defaultScreenSize();
    // Must come first, as it creates the root view and the preview used below. On a screen 800
    // points high the picture ends at 400, the slider spans 650 to 680 and Reset 690 to 720.
    buildToolScreen("Speed", screen.height * 0.5);
    // The strip is only a picture of the movie here: no markers, no seeking.
    for (const auto& v : std::vector<ui::ViewPtr>{preview->startBtn, preview->endBtn, preview->btnFromStart,
                                                  preview->btnToEnd, preview->lblStartTime, preview->lblEndTime,
                                                  preview->lblVideoDuration, preview->lblCurrentTime})
        v->setHidden(true);
    preview->collectionVwSeekBar->setScrollEnabled(false);
    double y = screen.height - 180;
    lblSpeedValue = std::make_shared<ui::Label>(foundation::Rect{screen.width / 2 - 50, y, 100, 24});
    lblSpeedValue->setTextAlignment(graphics::TextAlignment::Center);
    lblSpeedValue->setTextColor(graphics::Color::whiteColor());
    lblSpeedValue->setFont(graphics::Font("CircularStd-Book", 16));
    view()->addSubview(lblSpeedValue);
    sliderSpeed = std::make_shared<ui::Slider>(foundation::Rect{24, y + 30, screen.width - 48, 30});
    sliderSpeed->setMinimumValue(kMinimumSpeed);
    sliderSpeed->setMaximumValue(kMaximumSpeed);
    sliderSpeed->setAccessibilityLabel("Speed");
    view()->addSubview(sliderSpeed);
    btnResetSpeed = std::make_shared<ui::Button>(foundation::Rect{screen.width / 2 - 40, y + 70, 80, 30});
    btnResetSpeed->setTitle("Reset");
    btnResetSpeed->setAccessibilityLabel("Reset");
    btnResetSpeed->setTitleColor(graphics::Color::whiteColor());
    view()->addSubview(btnResetSpeed);
    // The controls belong to this screen, so a strong pointer in their handlers would form a cycle
    // and keep the screen alive.
    std::weak_ptr<SpeedVideoToolViewController> weak =
        std::static_pointer_cast<SpeedVideoToolViewController>(shared_from_this());
    sliderSpeed->addTarget(ui::ValueChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->sliderSpeedValueChange();
    });
    btnResetSpeed->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->resetSpeed();
    });
    showSpeed(1.0);
}

void SpeedVideoToolViewController::viewWillAppear(bool animated) {
    VideoToolScreen::viewWillAppear(animated);
    // On a return from the share screen the slider still holds the last choice, so that rate is
    // handed over, not 1.0.
    preview->rate = sliderSpeed->value();
    preview->setupVideoPlayer();
    preview->applyMode(VideoTrimPreview::Mode::Free);
}

void SpeedVideoToolViewController::showSpeed(double value) {
    sliderSpeed->setValue(value);
    // The value is read back from the slider, so the text matches what the slider took.
    lblSpeedValue->setText(foundation::stringWithFormat("%.1fx", sliderSpeed->value()));
}

void SpeedVideoToolViewController::sliderSpeedValueChange() {
    double rounded = VideoTrimPreview::speedOnATenth(sliderSpeed->value(), kMinimumSpeed);
    // Puts the knob on the rounded value: Save reads the slider and must export the speed that was
    // previewed.
    if (rounded != sliderSpeed->value()) sliderSpeed->setValue(rounded);
    lblSpeedValue->setText(foundation::stringWithFormat("%.1fx", rounded));
    preview->setRate(rounded);
}

void SpeedVideoToolViewController::resetSpeed() {
    // showSpeed touches just the slider and the label, so the preview needs its own call.
    showSpeed(1.0);
    preview->setRate(1.0);
}

void SpeedVideoToolViewController::saveClicked() {
    AppDelegate::shared()->haptikFeedback();
    preview->pauseVideo();
    auto share = shareScreenFor("Speed");
    if (!share) return;
    share->speed = sliderSpeed->value();
    pushShareScreen(share);
}

}  // namespace velta
