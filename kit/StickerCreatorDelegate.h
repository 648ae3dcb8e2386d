#pragma once
// The receiver of a finished cut-out sticker. The display step sends the
// answer after the sticker was saved; the receiver then moves the
// navigation stack itself (each pops back to its own screen).

#include "platform/graphics/Image.h"

namespace ui {
class ViewController;
}

namespace velta {

class StickerCreatorDelegate {
public:
    virtual ~StickerCreatorDelegate() = default;
    // `sticker`: the outlined sticker just saved; `controller`: the display
    // step that sends it.
    virtual void stickerCreatedFromImage(const graphics::ImagePtr& /*sticker*/, ui::ViewController& /*controller*/) {}
};

}  // namespace velta
