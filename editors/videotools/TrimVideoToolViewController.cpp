/*
 * Lets the person mark a range of a movie and choose whether it is kept or cut out. The segmented
 * control holds that choice; segmentChanged carries it to the title and the preview, and
 * saveClicked reads it again for the share screen. The markers themselves belong to the preview.
 */
#include "editors/videotools/TrimVideoToolViewController.h"

#include "app/AppDelegate.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "TrimVideoToolViewController", TrimVideoToolViewController);

void TrimVideoToolViewController::loadView() {
    auto screen = ui::Window::defaultScreenSize();
    buildToolScreen("Trim", screen.height * 0.5);
    sc = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"Trim", "Cut"},
                                                foundation::Rect{screen.width / 2 - 90, screen.height - 120, 180, 34});
    // Selected before the handler is attached; viewWillAppear calls segmentChanged itself to apply
    // the first mode.
    sc->setSelectedSegmentIndex(0);
    sc->setBorderWidth(1);
    sc->setBorderColor(graphics::Color::whiteColor());
    sc->setCornerRadius(17);
    view()->addSubview(sc);
    std::weak_ptr<TrimVideoToolViewController> weak =
        std::static_pointer_cast<TrimVideoToolViewController>(shared_from_this());
    sc->addTarget(ui::ValueChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->segmentChanged();
    });
}

void TrimVideoToolViewController::viewWillAppear(bool animated) {
    VideoToolScreen::viewWillAppear(animated);
    preview->setupVideoPlayer();
    preview->seekToStartMarker();
    // Comes after the player's set-up and applies the segment as it stands, so a return from the
    // share screen with "Cut" selected stays in Cut.
    segmentChanged();
}

void TrimVideoToolViewController::segmentChanged() {
    bool cut = sc->selectedSegmentIndex() == 1;
    lblTitle->setText(cut ? "Cut" : "Trim");
    preview->applyMode(cut ? VideoTrimPreview::Mode::Cut : VideoTrimPreview::Mode::Trim);
}

void TrimVideoToolViewController::saveClicked() {
    AppDelegate::shared()->haptikFeedback();
    preview->pauseVideo();
    // Both tools send the same two marker times; this name alone tells the share screen which one
    // was chosen.
    auto share = shareScreenFor(sc->selectedSegmentIndex() == 1 ? "Cut" : "Trim");
    if (!share) return;
    share->startTime = preview->cmTimeStart;
    share->endTime = preview->cmTimeEnd;
    pushShareScreen(share);
}

}  // namespace velta
