#pragma once
// A named picture filter applied to a whole still picture: the result has
// the input's size, scale and orientation (edges clamped, so nothing
// fades at the border), or is nullptr without an input or when the
// settings are refused. Positions are in pixels with the origin at the top
// left; NamedFilter converts from the bottom-left origin of its
// "inputCenter" values.

#include "platform/graphics/Image.h"

namespace imaging {

class PictureEffect {
public:
    virtual ~PictureEffect() = default;
    virtual graphics::ImagePtr apply(const graphics::Image& input) const = 0;

protected:
    // A new picture like `input` (size, scale, orientation).
    static graphics::ImagePtr blankLike(const graphics::Image& input);
};

}  // namespace imaging
