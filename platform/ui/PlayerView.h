#pragma once
// Shows a media::Player's picture: the frame on show, placed inside the
// bounds by the video gravity (fit with bands, fill and cut off, or
// stretched) and clipped to the bounds. While the view is in a window it
// checks the player on the run loop's clock, about sixty times a second,
// and redraws whenever another frame is on show (playing, seeking, or the
// player's item replaced), so it keeps up with playback by itself.

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/media/PlayerLayer.h"
#include "platform/ui/View.h"

namespace ui {

class PlayerView : public View {
public:
    explicit PlayerView(foundation::Rect frame = {});
    ~PlayerView() override;
    const char* className() const override { return "PlayerView"; }

    const media::PlayerPtr& player() const { return layer_->player; }
    void setPlayer(media::PlayerPtr player);
    media::VideoGravity videoGravity() const { return layer_->videoGravity; }
    void setVideoGravity(media::VideoGravity gravity);
    // What the view hands to the media layer (the player, gravity, bounds).
    const std::shared_ptr<media::PlayerLayer>& playerLayer() const { return layer_; }

    // Whether a frame is there to show.
    bool isReadyForDisplay() const { return layer_->isReadyForDisplay(); }
    // Where the current frame goes in the bounds (zero without one).
    foundation::Rect videoRect() const;

    // Runs on every check of the clock while in a window (after a redraw
    // was asked for when the frame changed); controls showing playback
    // state hang off it.
    std::function<void()> onTick;
    static constexpr double tickInterval = 1.0 / 60;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

protected:
    void didMoveToWindow() override;

private:
    void tick();
    void stopTicking();

    std::shared_ptr<media::PlayerLayer> layer_ = media::PlayerLayer::create();
    std::shared_ptr<foundation::Timer> timer_;
    std::weak_ptr<const graphics::Image> shownFrame_;  // the frame drawn last
};

using PlayerViewPtr = std::shared_ptr<PlayerView>;

}  // namespace ui
