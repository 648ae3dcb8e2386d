#pragma once
// A pack of pictures with thumbnails, the layout background, overlay and
// still sticker packs share: <name>/<name>.png (the pack's own picture),
// Thumb/<n>.png (the thumbnails) and Main/<n>.png (the full pictures), n
// counting from 1, one thumbnail per picture and nothing else in Thumb.

#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "resources/packs/PackArchive.h"

namespace packs {

class PicturePackBuilder {
public:
    // Thumbnails are `thumbSide` pixels square (the picture scaled to cover
    // the square, cropped centred).
    static PackArchive build(const std::string& name, const graphics::Image& packPicture,
                             const std::vector<graphics::ImagePtr>& pictures, int thumbSide);
};

}  // namespace packs
