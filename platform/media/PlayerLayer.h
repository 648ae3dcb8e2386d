#pragma once
// What a view needs to show a player: the frame on show and where it goes
// inside the view's bounds for the chosen gravity. The ui layer draws it;
// this holder draws nothing itself.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/media/Player.h"

namespace media {

enum class VideoGravity {
    Resize,            // stretched to the bounds
    ResizeAspect,      // whole picture, proportions kept, centred (bands at the sides)
    ResizeAspectFill,  // bounds filled, proportions kept, centred (overflow cut off)
};

class PlayerLayer {
public:
    static std::shared_ptr<PlayerLayer> create(PlayerPtr player = nullptr);

    PlayerPtr player;
    VideoGravity videoGravity = VideoGravity::ResizeAspect;
    foundation::Rect bounds;

    // The frame on show, null when there is none yet.
    graphics::ImagePtr currentImage() const { return player ? player->currentFrame() : nullptr; }
    bool isReadyForDisplay() const { return currentImage() != nullptr; }
    // Where the current frame is drawn within `bounds` (zero without one).
    foundation::Rect videoRect() const;

    // Where a picture of `picture` size goes inside `bounds` for `gravity`.
    static foundation::Rect videoRect(foundation::Size picture, foundation::Rect bounds, VideoGravity gravity);
};

}  // namespace media
