#pragma once
// An animated sticker pack: <name>/<name>.png (the pack's own picture, a
// still), Thumb/<n>_GIF.gif (animated thumbnails) and Main/<n>_GIF.gif (the
// animated stickers), n counting from 1.

#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "resources/packs/PackArchive.h"

namespace packs {

class GifStickerPackBuilder {
public:
    // `stickers` are animated pictures; thumbnails are `thumbSide` square.
    static PackArchive build(const std::string& name, const graphics::Image& packPicture,
                             const std::vector<graphics::ImagePtr>& stickers, int thumbSide);
    // Every frame scaled to cover side x side, with the same delays.
    static graphics::ImagePtr thumbnail(const graphics::Image& animated, int side);
};

}  // namespace packs
