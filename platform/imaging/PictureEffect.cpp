/*
 * Allocates an effect's output picture; a failed allocation comes back as null, without touching
 * the orientation.
 */
#include "platform/imaging/PictureEffect.h"

namespace imaging {

graphics::ImagePtr PictureEffect::blankLike(const graphics::Image& input) {
    auto out = graphics::Image::create(input.pixelWidth(), input.pixelHeight(), input.scale());
    if (out) out->setOrientation(input.orientation());
    return out;
}

}  // namespace imaging
