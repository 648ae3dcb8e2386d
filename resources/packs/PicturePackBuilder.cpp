/*
 * Assembles a picture pack in memory, leaving the zip to be written by the caller. The pack's
 * picture is added first, then the thumbnails, then the full pictures.
 */
#include "resources/packs/PicturePackBuilder.h"

#include <stdexcept>

#include "resources/packs/Pictures.h"

namespace packs {

PackArchive PicturePackBuilder::build(const std::string& name, const graphics::Image& packPicture,
                                      const std::vector<graphics::ImagePtr>& pictures, int thumbSide) {
    if (pictures.empty()) throw std::invalid_argument("pack " + name + " has no pictures");
    PackArchive pack(name);
    pack.addPNG(name + ".png", packPicture);
    // Both loops number from 1 in list order, so pictures[2] becomes Thumb/3.png and Main/3.png.
    for (size_t i = 0; i < pictures.size(); ++i)
        pack.addPNG("Thumb/" + std::to_string(i + 1) + ".png", *Pictures::thumbnail(*pictures[i], thumbSide, thumbSide));
    for (size_t i = 0; i < pictures.size(); ++i) pack.addPNG("Main/" + std::to_string(i + 1) + ".png", *pictures[i]);
    return pack;
}

}  // namespace packs
