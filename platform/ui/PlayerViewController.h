#pragma once
// A small player screen: a PlayerView filling the screen above a bar of
// playback controls (a play/pause button, a scrubber, and the time as
// "m:ss / m:ss"). It embeds as a child controller like any other.
//
// - Play starts the player (from the start again when it stands at the
//   end); Pause stops it. The button's title says what a tap does.
// - Dragging the scrubber pauses playback, seeks exactly to each place the
//   finger passes, and plays on afterwards when it was playing before.
// - The controls follow the player on the view's clock ticks: the end of
//   the item, seeks and rate changes made elsewhere all show.
// Without playback controls the picture fills the whole view.

#include <memory>
#include <string>

#include "platform/media/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PlayerView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ViewController.h"

namespace ui {

class PlayerViewController : public ViewController {
public:
    const char* className() const override { return "PlayerViewController"; }

    const media::PlayerPtr& player() const { return player_; }
    void setPlayer(media::PlayerPtr player);
    bool showsPlaybackControls() const { return showsControls_; }
    void setShowsPlaybackControls(bool on);
    media::VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(media::VideoGravity gravity);

    // The views (after the view loaded).
    const PlayerViewPtr& playerView() const { return playerView_; }
    const std::shared_ptr<Button>& playPauseButton() const { return playButton_; }
    const std::shared_ptr<Slider>& scrubber() const { return scrubber_; }
    const std::shared_ptr<Label>& timeLabel() const { return timeLabel_; }

    static constexpr double controlsHeight = 56;
    static constexpr const char* kPlayTitle = "Play";
    static constexpr const char* kPauseTitle = "Pause";
    // "m:ss" (whole seconds, rounded down; hours add to the minutes).
    static std::string timeText(double seconds);

protected:
    void loadView() override;

private:
    void togglePlayback();
    void scrub(double seconds, TouchPhase phase);
    // Brings the button, scrubber and time into line with the player.
    void syncControls();
    void layoutControls();

    media::PlayerPtr player_;
    bool showsControls_ = true;
    media::VideoGravity gravity_ = media::VideoGravity::ResizeAspect;
    PlayerViewPtr playerView_;
    ViewPtr controls_;
    std::shared_ptr<Button> playButton_;
    std::shared_ptr<Slider> scrubber_;
    std::shared_ptr<Label> timeLabel_;
    bool resumeAfterScrub_ = false;
};

}  // namespace ui
