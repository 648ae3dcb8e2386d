/*
 * Lets the user set a range and a speed for one clip, and writes them into the shared clip record
 * only on Save. The preview holds the two markers and the slider the speed; both are filled from
 * the record when the view loads and read back by the save. The selected tab is state too, since
 * the save cuts or trims according to it. Back and a completed save end the same way, while a
 * refused save stays on the screen.
 */
#include "editors/video/TrimmingViewController.h"

#include <cmath>

#include "editors/video/VideoClipTiming.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Format.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Video", "TrimmingViewController", TrimmingViewController);

namespace {

using foundation::Rect;
using graphics::Color;

ui::ButtonPtr textButton(ui::View& parent, Rect frame, const std::string& title, double size) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setAccessibilityLabel(title);
    button->setTitleFont(graphics::Font("CircularStd-Book", size));
    button->setTitleColor(Color::whiteColor());
    parent.addSubview(button);
    return button;
}

}  // namespace

// Works only once a shared_ptr owns the screen; shared_from_this throws before that, so the
// constructor must not call it.
std::shared_ptr<TrimmingViewController> TrimmingViewController::self() {
    return std::static_pointer_cast<TrimmingViewController>(shared_from_this());
}

void TrimmingViewController::loadView() {
    auto screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    setView(root);
    double top = foundation::Device::current().safeAreaInsets.top;
    btnBack = textButton(*root, {8, top, 60, 44}, "Back", 17);
    btnSave = textButton(*root, {screen.width - 68, top, 60, 44}, "Save", 17);
    lblTitle = std::make_shared<ui::Label>(Rect{screen.width / 2 - 90, top, 180, 44});
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(Color::whiteColor());
    lblTitle->setFont(graphics::Font("CircularStd-Book", 21));
    root->addSubview(lblTitle);
    preview = VideoTrimPreview::create();
    double previewTop = top + 52, stripTop = screen.height * 0.52;
    preview->build(*root, {8, previewTop, screen.width - 16, stripTop - previewTop - 8}, stripTop);
    buildPanels(*root, stripTop);
    // The buttons belong to this screen's own views, so a strong pointer in their actions would
    // form a cycle and keep the screen alive. Each action locks the weak one and does nothing once
    // the screen is gone.
    std::weak_ptr<TrimmingViewController> weak = self();
    auto bind = [weak](const ui::ButtonPtr& button, std::function<void(TrimmingViewController&)> action) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto me = weak.lock()) action(*me);
        });
    };
    bind(btnBack, [](TrimmingViewController& me) { me.backClicked(); });
    bind(btnSave, [](TrimmingViewController& me) { me.saveClicked(); });
    bind(btnTrim, [](TrimmingViewController& me) { me.TrimClicked(false); });
    bind(btnMultiCut, [](TrimmingViewController& me) { me.TrimClicked(true); });
    bind(btnSpeed, [](TrimmingViewController& me) { me.SpeedClicked(); });
    bind(btnResetSpeed, [](TrimmingViewController& me) { me.resetSpeed(); });
    sliderSpeed->addTarget(ui::ValueChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->sliderSpeedValueChange();
    });
}

// Both panels fill the space between the strip and the tabs. The speed panel is added last and has
// an opaque background, so while shown it hides what lies beneath it.
void TrimmingViewController::buildPanels(ui::View& root, double stripTop) {
    double width = root.bounds().width();
    double bottom = root.bounds().height() - foundation::Device::current().safeAreaInsets.bottom;
    double tabs = bottom - 50;
    btnTrim = textButton(root, {0, tabs, width / 3, 44}, "Trim", 18);
    btnMultiCut = textButton(root, {width / 3, tabs, width / 3, 44}, "Cut", 18);
    btnSpeed = textButton(root, {2 * width / 3, tabs, width / 3, 44}, "Speed", 18);
    // The marker panel is the preview's own; the speed panel covers it.
    double panelTop = stripTop + 22 + 100 + 4;
    viewTrim = std::make_shared<ui::View>(Rect{0, panelTop, width, tabs - panelTop});
    // This view is empty and lies over the markers; taking no touches, it lets them through.
    viewTrim->setUserInteractionEnabled(false);
    root.addSubview(viewTrim);
    viewSpeed = std::make_shared<ui::View>(Rect{0, panelTop, width, tabs - panelTop});
    viewSpeed->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    viewSpeed->setHidden(true);
    root.addSubview(viewSpeed);
    lblSpeedValue = std::make_shared<ui::Label>(Rect{width / 2 - 50, 8, 100, 24});
    lblSpeedValue->setTextAlignment(graphics::TextAlignment::Center);
    lblSpeedValue->setTextColor(Color::whiteColor());
    lblSpeedValue->setFont(graphics::Font("CircularStd-Book", 16));
    viewSpeed->addSubview(lblSpeedValue);
    sliderSpeed = std::make_shared<ui::Slider>(Rect{24, 40, width - 48, 30});
    sliderSpeed->setMinimumValue(kMinimumSpeed);
    sliderSpeed->setMaximumValue(kMaximumSpeed);
    sliderSpeed->setAccessibilityLabel("Speed");
    viewSpeed->addSubview(sliderSpeed);
    btnResetSpeed = textButton(*viewSpeed, {width / 2 - 40, 78, 80, 30}, "Reset", 14);
}

void TrimmingViewController::viewDidLoad() {
    auto clip = videoObject.lock();
    if (!clip || !clip->originalURL) return;
    preview->setSource(*clip->originalURL);
    preview->cmTimeStart = clip->videoStartTime;
    preview->cmTimeEnd = clip->videoEndTime;
    showSpeed(VideoClipTiming::speedOf(*clip));
}

void TrimmingViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    // The slider already holds the clip's speed from viewDidLoad, and the preview gets it before
    // its player is set up.
    preview->rate = sliderSpeed->value();
    preview->setupVideoPlayer();
    preview->seekToStartMarker();
    auto clip = videoObject.lock();
    // Runs at each appearance, so coming back to this screen returns to the panel the opener asked
    // for: speed when `isSpeed` is set, else cut or trim by the clip's record.
    if (isSpeed)
        SpeedClicked();
    else
        TrimClicked(clip && clip->isCut);
}

void TrimmingViewController::viewWillDisappear(bool) { preview->pauseVideo(); }

// ---- Panels

void TrimmingViewController::selectPanel(const ui::ButtonPtr& selected) {
    // One tab ends up selected and the other two cleared. saveClicked reads the Cut button's state
    // to pick its branch, so this is more than decoration.
    for (const auto& button : {btnTrim, btnMultiCut, btnSpeed}) {
        button->setSelected(button == selected);
        button->setTitleColor(button == selected ? Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0, 1)
                                                 : Color::whiteColor());
    }
}

void TrimmingViewController::TrimClicked(bool cut) {
    selectPanel(cut ? btnMultiCut : btnTrim);
    lblTitle->setText(cut ? "Cut Video" : "Trim Video");
    preview->applyMode(cut ? VideoTrimPreview::Mode::Cut : VideoTrimPreview::Mode::Trim);
    viewTrim->setHidden(false);
    viewSpeed->setHidden(true);
}

void TrimmingViewController::SpeedClicked() {
    lblTitle->setText("Adjust Speed");
    selectPanel(btnSpeed);
    viewTrim->setHidden(true);
    viewSpeed->setHidden(false);
    preview->applyMode(VideoTrimPreview::Mode::Free);
}

void TrimmingViewController::showSpeed(double value) {
    sliderSpeed->setValue(std::max(kMinimumSpeed, value));
    lblSpeedValue->setText(foundation::stringWithFormat("%.1fx", sliderSpeed->value()));
}

// Knob, label and preview all take the value speedOnATenth returns, so the speed shown is the one
// played and the one the save reads from the slider.
void TrimmingViewController::sliderSpeedValueChange() {
    double rounded = VideoTrimPreview::speedOnATenth(sliderSpeed->value(), kMinimumSpeed);
    if (rounded != sliderSpeed->value()) sliderSpeed->setValue(rounded);
    lblSpeedValue->setText(foundation::stringWithFormat("%.1fx", rounded));
    preview->setRate(rounded);
}

// showSpeed changes just the slider and the label, so the preview's rate has to be set separately.
void TrimmingViewController::resetSpeed() {
    showSpeed(1.0);
    preview->setRate(1.0);
}

// ---- Save and back

bool TrimmingViewController::saveClicked() {
    auto clip = videoObject.lock();
    if (!clip || !clip->originalURL) {
        backClicked();
        return false;
    }
    const auto& file = *clip->originalURL;
    // A divisor in `keep`, so it must stay above zero.
    const double v = std::max(kMinimumSpeed, sliderSpeed->value());
    const media::Time s = preview->cmTimeStart, e = preview->cmTimeEnd;
    auto duration = preview->playerItemDuration();
    const media::Time D = duration.isValid() ? duration : media::Time::makeWithSeconds(preview->sourceSeconds(), 600);
    // Equal markers are refused as well as reversed ones, before anything is written to the clip.
    if (!(s < e)) {
        ui::Toast::show(kEmptyRangeText);
        return false;
    }
    // Rewrites a record as one kept range of the file. For 10 s to 30 s at 2x, videoLength becomes
    // 20 / 2 = 10. The cell count comes last because it reads the range, speed and isCut just set;
    // with isCut false the file duration goes unused, so 0 will do.
    auto keep = [&](VideoObject& piece, media::Time from, media::Time to) {
        piece.videoStartTime = from;
        piece.videoEndTime = to;
        piece.videoLength = (to.seconds() - from.seconds()) / v;
        piece.thumbImage = VideoTrimPreview::generateThumbImage(file, from.seconds());
        piece.speed = v;
        piece.isCut = false;
        piece.noOfFrame = VideoClipTiming::cellCount(piece, 0);
    };
    // Here the markers enclose the part to remove. In a 60 s file with markers at 20 s and 30 s,
    // the clip keeps 0 to 20 and the copy gets 30 to 60. With the start marker at 0, the clip
    // itself takes 30 to 60 and no copy is handed over.
    if (btnMultiCut->isSelected()) {
        bool before = media::Time::zero() < s, after = e < D;
        if (!before && !after) {
            ui::Toast::show(kNothingLeftText);
            return false;
        }
        // The copy supplies the fields that `keep` does not set; range, speed and what follows
        // from them are replaced below.
        std::shared_ptr<VideoObject> second = after ? clip->copy() : nullptr;
        if (before)
            keep(*clip, media::Time::zero(), s);
        else
            keep(*clip, e, D);  // nothing before the cut: the clip is what follows it
        if (before && second) {
            keep(*second, e, D);
            if (auto receiver = delegate.lock()) receiver->addVideoObject(second, clip);
        }
    } else {
        keep(*clip, s, e);
    }
    finish();
    return true;
}

// Nothing has been written to the clip at this point, so leaving is enough to drop the edits.
void TrimmingViewController::backClicked() { finish(); }

void TrimmingViewController::finish() {
    ui::ProgressHUD::dismiss();
    preview->pauseVideo();
    preview->tearDown();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

}  // namespace velta
