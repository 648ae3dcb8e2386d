#pragma once
// What the share screen asks of the grid split screen ("Tools",
// "ImageCutViewController"): the picture to split into grid tiles. The
// grid screen implements it; the share screen pushes it after.

#include "platform/graphics/Image.h"

namespace velta {

class OriginalImageTaking {
public:
    virtual ~OriginalImageTaking() = default;
    virtual void setOriginalImage(graphics::ImagePtr image) = 0;
};

}  // namespace velta
