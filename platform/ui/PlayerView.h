#pragma once
// Shows a media::Player's picture: a LiveVideoView under the name the
// player screens use. The frame on show is placed inside the bounds by the
// video gravity (fit with bands, fill and cut off, or stretched) and
// clipped to the bounds; while the view is in a window it keeps up with
// playback by itself (see LiveVideoView), and the player's item composes
// frames no larger than the view draws them.

#include <memory>

#include "platform/ui/LiveVideoView.h"

namespace ui {

class PlayerView : public LiveVideoView {
public:
    explicit PlayerView(foundation::Rect frame = {}) : LiveVideoView(frame) {}
    const char* className() const override { return "PlayerView"; }
};

using PlayerViewPtr = std::shared_ptr<PlayerView>;

}  // namespace ui
