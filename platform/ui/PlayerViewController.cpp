/*
 * Puts a player's picture above a bar with a play button, a scrubber and a time label. Button and
 * scrubber act on the player, and syncControls() then copies the player's state back into the
 * controls; the player view's tick calls it too, so they follow playback. Player, gravity and bar
 * visibility can be set before the view exists: the setters store them and loadView() applies
 * them.
 */
#include "platform/ui/PlayerViewController.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;

namespace {

// Times that aren't numeric count as 0, which keeps them out of the slider and label.
double seconds(const media::Time& t) { return t.isNumeric() ? t.seconds() : 0; }

}  // namespace

// Rounds down to whole seconds: 125.9 gives "2:05". Minutes aren't split into hours, so 3600 gives
// "60:00"; negative, NaN and infinite values give "0:00".
std::string PlayerViewController::timeText(double s) {
    long whole = s > 0 && std::isfinite(s) ? static_cast<long>(std::floor(s)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

void PlayerViewController::loadView() {
    auto root = std::make_shared<View>(Rect{{0, 0}, Window::defaultScreenSize()});
    root->setBackgroundColor(graphics::Color::black());

    playerView_ = std::make_shared<PlayerView>();
    playerView_->setPlayer(player_);
    playerView_->setVideoGravity(gravity_);
    // The closures below are stored in views this controller owns, so they hold it weakly and do
    // nothing once it is gone.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<PlayerViewController>(weak.lock()); };
    playerView_->onTick = [self] { if (auto me = self()) me->syncControls(); };
    root->addSubview(playerView_);

    controls_ = std::make_shared<View>();
    controls_->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.6));
    playButton_ = std::make_shared<Button>();
    playButton_->setTitle(kPlayTitle);
    playButton_->setTitleColor(graphics::Color::white(1));
    playButton_->addTarget(TouchUpInside, [self](Control&, ControlEvent) { if (auto me = self()) me->togglePlayback(); });
    scrubber_ = std::make_shared<Slider>();
    scrubber_->onValueChange = [self](double value, TouchPhase phase) { if (auto me = self()) me->scrub(value, phase); };
    timeLabel_ = std::make_shared<Label>();
    timeLabel_->setTextColor(graphics::Color::white(1));
    timeLabel_->setFont(graphics::Font::systemFont(13));
    timeLabel_->setTextAlignment(graphics::TextAlignment::Right);
    controls_->addSubview(playButton_);
    controls_->addSubview(scrubber_);
    controls_->addSubview(timeLabel_);
    root->addSubview(controls_);

    playerView_->setFrameRule([self](foundation::Size size) {
        auto me = self();
        // Read at layout time, not captured, so a later change of showsControls_ takes effect on
        // the next layout.
        double bar = me && me->showsControls_ ? controlsHeight : 0;
        return Rect{0, 0, size.width, std::max(0.0, size.height - bar)};
    });
    controls_->setFrameRule([](foundation::Size size) {
        return Rect{0, size.height - controlsHeight, size.width, controlsHeight};
    });
    controls_->setHidden(!showsControls_);
    setView(root);
    layoutControls();
    // Comes after setView() because syncControls() returns early while no view is loaded.
    syncControls();
}

// Button and label have fixed widths and the scrubber takes the rest. In a bar 400 wide the button
// spans 8 to 72, the scrubber 80 to 288 and the label 296 to 392; in a narrow bar the scrubber
// shrinks to 0, never below.
void PlayerViewController::layoutControls() {
    constexpr double margin = 8, buttonWidth = 64, labelWidth = 96;
    playButton_->setFrameRule([](foundation::Size s) { return Rect{margin, 0, buttonWidth, s.height}; });
    scrubber_->setFrameRule([](foundation::Size s) {
        return Rect{2 * margin + buttonWidth, 0, std::max(0.0, s.width - 4 * margin - buttonWidth - labelWidth), s.height};
    });
    timeLabel_->setFrameRule([](foundation::Size s) { return Rect{s.width - margin - labelWidth, 0, labelWidth, s.height}; });
}

void PlayerViewController::setPlayer(media::PlayerPtr player) {
    player_ = std::move(player);
    // A scrub begun on the old player must not start the new one when it ends.
    resumeAfterScrub_ = false;
    if (!isViewLoaded()) return;
    playerView_->setPlayer(player_);
    syncControls();
}

void PlayerViewController::setShowsPlaybackControls(bool on) {
    showsControls_ = on;
    if (!isViewLoaded()) return;
    controls_->setHidden(!on);
    // Hiding the bar doesn't resize the picture by itself; the frame rule has to run again to give
    // or take back the bar's height.
    view()->setNeedsLayout();
}

void PlayerViewController::setVideoGravity(media::VideoGravity gravity) {
    gravity_ = gravity;
    if (isViewLoaded()) playerView_->setVideoGravity(gravity);
}

// ---- Actions

void PlayerViewController::togglePlayback() {
    if (!player_) return;
    if (player_->rate() > 0) {
        player_->pause();
    } else {
        auto item = player_->currentItem();
        // Play at the end starts over from zero. An item whose end time isn't numeric skips this
        // check.
        if (item && item->endTime().isNumeric() && player_->currentTime() >= item->endTime())
            player_->seekToTime(media::Time::zero());
        player_->play();
    }
    syncControls();
}

// Pauses for the length of a drag and seeks at each change. Playback resumes on release or
// cancellation if it was running when the drag began.
void PlayerViewController::scrub(double value, TouchPhase phase) {
    if (!player_) return;
    if (phase == TouchPhase::Began) {
        // Has to be read before pause(), which would make the rate look stopped.
        resumeAfterScrub_ = player_->rate() > 0;
        player_->pause();
    }
    player_->seekToTime(media::Time::makeWithSeconds(value, 600));
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        if (resumeAfterScrub_) player_->play();
        resumeAfterScrub_ = false;
    }
    syncControls();
}

// Safe to call repeatedly: setters for title, range, value and text run just when something
// differs, which matters because this runs on every tick.
void PlayerViewController::syncControls() {
    if (!isViewLoaded()) return;
    bool playing = player_ && player_->rate() > 0;
    // The pause title stays during a scrub that will resume, so the button doesn't flicker to play
    // and back.
    const char* title = playing || resumeAfterScrub_ ? kPauseTitle : kPlayTitle;
    if (playButton_->title() != title) playButton_->setTitle(title);
    auto item = player_ ? player_->currentItem() : nullptr;
    double duration = item ? seconds(item->duration()) : 0;
    double now = player_ ? seconds(player_->currentTime()) : 0;
    playButton_->setEnabled(item != nullptr);
    scrubber_->setEnabled(duration > 0);
    // An unknown or zero duration leaves the old maximum in place; the scrubber is merely
    // disabled.
    if (scrubber_->maximumValue() != duration && duration > 0) scrubber_->setMaximumValue(duration);
    // While a finger holds the scrubber its value belongs to the finger, and the player's time
    // must not pull it away.
    if (!scrubber_->isTracking() && scrubber_->value() != now) scrubber_->setValue(now);
    std::string text = timeText(now) + " / " + timeText(duration);
    if (timeLabel_->text() != text) timeLabel_->setText(text);
}

}  // namespace ui
