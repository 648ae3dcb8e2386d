#pragma once
// Cuts a rectangle out of a picture turned by a quarter-turn angle, with an
// optional circular clip: the picture operation behind the crop screen.
//
//   rect    pixels of the picture as displayed (its orientation applied)
//           after turning it by `angle`; rounded outwards to whole pixels
//           and limited to the turned picture.
//   angle   degrees, a multiple of 90; positive turns clockwise.
//   circle  everything outside the ellipse inscribed in the result becomes
//           transparent (a circle when the rectangle is square).
//
// The result keeps the picture's scale and is upright (orientation Up).
// No picture, a rectangle that is not finite or has no positive width or
// height (before or after limiting), or an angle that is not a multiple of
// 90 gives no picture (nullptr); nothing is ever read outside the pixels.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace graphics {

class ImageCrop {
public:
    static ImagePtr crop(const ImagePtr& image, const foundation::Rect& rect, int angle, bool circle = false);
    // The pixel size of the picture as displayed after turning it by `angle`.
    static foundation::Size turnedPixelSize(const Image& image, int angle);
    // `angle` brought to 0, 90, 180 or 270 (-1 when it is not a multiple of 90).
    static int normalizedAngle(int angle);
    // `rect` rounded outwards to whole pixels and limited to `bounds` pixels
    // (an empty rectangle when nothing of it is left or it is not finite).
    static foundation::Rect pixelRectWithin(const foundation::Rect& rect, foundation::Size bounds);
};

}  // namespace graphics
