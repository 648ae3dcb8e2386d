/*
 * Trims one clip of the collage: the cell's range goes into a preview, the user moves the marks
 * there, and the record gets them back only when Save accepts them. The set-up order matters.
 * loadView builds the preview, viewDidLoad gives it the movie and then the record's marks, and
 * viewDidAppear sets up the player from them. Save and Back both leave through finish(), and
 * finished_ keeps a later tap or a late appearance from acting on a screen that is already
 * closing.
 */
#include "editors/videocollage/TrimVideoCollageViewController.h"

#include <cmath>
#include <string>

#include "platform/foundation/Device.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Json.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ScreenInputs.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("FreeCollage", "TrimVideoCollageViewController", TrimVideoCollageViewController);

namespace {

using foundation::Rect;
using graphics::Color;

// The result is always false, so a caller can refuse and return in one statement; a null `error`
// just drops the message.
bool refuse(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// For tools that open screens by name: {"clip": FILE, "start": s, "end": e}.
const ui::ScreenInputs::Registration kTrimInputs(
    "FreeCollage", "TrimVideoCollageViewController",
    [](ui::ViewController& screen, const foundation::Json& inputs, std::string* error) {
        auto* trim = dynamic_cast<TrimVideoCollageViewController*>(&screen);
        // Inputs that are not an object give end(), so the test below covers them together with a
        // missing clip. It must test end() before it reads the value.
        const auto clip = inputs.is_object() ? inputs.find("clip") : inputs.end();
        if (!trim || clip == inputs.end() || !clip->is_string())
            return refuse(error, "the trim screen takes {\"clip\": file, \"start\": s, \"end\": e}");
        auto cell = CollageObject::videoWithURL(clip->get<std::string>());
        // Written as a negated comparison so that a NaN length is refused along with zero.
        if (!(cell->videoEndTime.seconds() > 0)) return refuse(error, "the clip has no picture to trim");
        // A bound that is missing or not a number falls back to the cell's own: with "start" 2 and
        // no "end", a cell ending at 10 s is given 2 to 10 s.
        auto seconds = [&](const char* key, media::Time otherwise) {
            const auto value = inputs.find(key);
            return value != inputs.end() && value->is_number()
                       ? media::Time::makeWithSeconds(value->get<double>(), 600)
                       : otherwise;
        };
        cell->setRange(seconds("start", cell->videoStartTime), seconds("end", cell->videoEndTime));
        trim->setCollageObject(cell);
        return true;
    });

ui::ButtonPtr barButton(ui::View& parent, Rect frame, const char* title) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setAccessibilityLabel(title);
    button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    button->setTitleColor(Color::whiteColor());
    parent.addSubview(button);
    return button;
}

}  // namespace

bool TrimVideoCollageViewController::hasClip() const {
    return collageObject && collageObject->isVideo() && collageObject->mainURL;
}

void TrimVideoCollageViewController::loadView() {
    auto screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    setView(root);
    double top = foundation::Device::current().safeAreaInsets.top;
    btnBack = barButton(*root, {8, top, 60, 44}, "Back");
    btnSave = barButton(*root, {screen.width - 68, top, 60, 44}, "Save");
    preview = VideoTrimPreview::create();
    preview->stopsAtEnd = true;
    preview->timeText = &foundation::minutesSecondsNearestTenth;
    // On a screen 800 high with a top inset of 20, the picture starts at 72, the strip at 464, and
    // the picture is 464 - 72 - 8 = 384 high.
    double previewTop = top + 52, stripTop = screen.height * 0.58;
    preview->build(*root, {0, previewTop, screen.width, stripTop - previewTop - 8}, stripTop);
    // The screen owns the buttons, so a strong pointer in their handlers would be a cycle that
    // keeps the screen alive.
    std::weak_ptr<TrimVideoCollageViewController> weak =
        std::static_pointer_cast<TrimVideoCollageViewController>(shared_from_this());
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->backClicked();
    });
    btnSave->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->saveClicked();
    });
}

// The marks start at the record's range; they reach it again only on Save.
void TrimVideoCollageViewController::viewDidLoad() {
    if (!hasClip()) return;
    preview->setSource(*collageObject->mainURL);
    const media::Time start = collageObject->videoStartTime, end = collageObject->videoEndTime;
    // These come after setSource, which resets both marks. Each is checked by itself, so a bound
    // that is not numeric keeps the movie's own 0 or length.
    if (start.isNumeric()) preview->cmTimeStart = start;
    if (end.isNumeric()) preview->cmTimeEnd = end;
}

void TrimVideoCollageViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
}

void TrimVideoCollageViewController::viewDidAppear(bool) {
    // Without the finished_ test, an appearance after finish() would set up a player that was
    // already torn down.
    if (!hasClip() || finished_) return;
    preview->setupVideoPlayer();
    preview->applyMode(VideoTrimPreview::Mode::Trim);
    // The total is the kept length, not the movie's: marks at 2 and 7.5 s show 5.5 s.
    const double kept = preview->cmTimeEnd.seconds() - preview->cmTimeStart.seconds();
    preview->lblVideoDuration->setText(VideoTrimPreview::kTotalPrefix + preview->timeText(kept));
    preview->seekToStartMarker();
}

// Covers departures that do not pass through finish(), which pauses by itself.
void TrimVideoCollageViewController::viewWillDisappear(bool) { preview->pauseVideo(); }

// ---- Save and back

bool TrimVideoCollageViewController::saveClicked() {
    if (finished_) return false;
    if (!hasClip()) {
        ui::Toast::show(kNoClipText);
        return false;
    }
    const media::Time start = preview->cmTimeStart, end = preview->cmTimeEnd;
    // Marks that are not numeric are ruled out before they are compared.
    if (!start.isNumeric() || !end.isNumeric() || !(start < end)) {
        ui::Toast::show(kEmptyRangeText);
        return false;
    }
    finished_ = true;  // a second tap while the screen leaves answers nothing
    // The record is written before the delegate hears of it, because the collage rebuilds the cell
    // from the record. If the delegate is gone, the range is still kept there.
    collageObject->setRange(start, end);
    if (auto receiver = delegate.lock()) receiver->trimCompletedForCollageobject(collageObject);
    finish();
    return true;
}

void TrimVideoCollageViewController::backClicked() {
    // After a Save this does nothing, so the screen is not popped twice.
    if (!finished_) finish();
}

void TrimVideoCollageViewController::finish() {
    finished_ = true;
    preview->pauseVideo();
    preview->tearDown();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

}  // namespace velta
