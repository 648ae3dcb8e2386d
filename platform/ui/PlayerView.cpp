/*
 * Draws the current frame of a player and asks for a redraw when that frame changes. A repeating
 * timer runs while the view is in a window; its tick compares the layer's image with the one last
 * drawn.
 */
#include "platform/ui/PlayerView.h"

#include "platform/graphics/Context.h"
#include "platform/ui/Window.h"

namespace ui {

PlayerView::PlayerView(foundation::Rect frame) : View(frame) {}

PlayerView::~PlayerView() { stopTicking(); }

void PlayerView::setPlayer(media::PlayerPtr player) {
    if (player == layer_->player) return;
    layer_->player = std::move(player);
    // Forgets the old player's frame so that it isn't taken for the one on show.
    shownFrame_.reset();
    setNeedsDisplay();
}

void PlayerView::setVideoGravity(media::VideoGravity gravity) {
    layer_->videoGravity = gravity;
    setNeedsDisplay();
}

foundation::Rect PlayerView::videoRect() const {
    // The layer's bounds are refreshed on each call, so the result follows the view's present
    // size.
    layer_->bounds = bounds();
    return layer_->videoRect();
}

void PlayerView::draw(graphics::Context& context, const foundation::Rect&) {
    auto frame = layer_->currentImage();
    // Recorded even when null, so tick() doesn't ask for redraws while there is still no picture.
    shownFrame_ = frame;
    if (!frame) return;
    context.save();
    context.clipToRect(bounds());
    context.drawImage(*frame, videoRect());
    context.restore();
}

void PlayerView::didMoveToWindow() {
    if (!window()) return stopTicking();
    // Moving between windows keeps the running timer instead of adding a second.
    if (timer_) return;
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().schedule(tickInterval, true, [weak](foundation::Timer& timer) {
        auto self = std::static_pointer_cast<PlayerView>(weak.lock());
        if (!self) return timer.invalidate();
        self->tick();
    });
}

void PlayerView::tick() {
    if (layer_->currentImage() != shownFrame_.lock()) setNeedsDisplay();
    // Called on every tick, whether or not the frame changed.
    if (onTick) onTick();
}

void PlayerView::stopTicking() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace ui
