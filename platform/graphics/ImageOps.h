#pragma once
// Operations that make new pictures from pictures. None changes its input;
// each returns nullptr when its input or arguments are unusable.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace graphics {

enum class ResizeMode {
    Stretch,  // exactly the target size
    Fit,      // the whole picture inside the target, aspect kept (no padding)
    Fill,     // the target covered, aspect kept, overflow cropped centred
};
enum class ResizeQuality { Fast, Bilinear, High };
enum class StructuringElement { Square, Cross, Diamond, Disc };

class ImageOps {
public:
    // The part of the picture under `rect` (points of the oriented picture),
    // rounded outwards to whole pixels and limited to the picture.
    static ImagePtr crop(const Image& image, const foundation::Rect& rect);
    // A picture of `size` points at the picture's scale (Fit: the size it
    // really gets). A width or height that is not a positive finite number
    // gives no picture.
    static ImagePtr resize(const Image& image, foundation::Size size, ResizeMode mode,
                           ResizeQuality quality = ResizeQuality::Bilinear);
    // Turned by `quarterTurns` x 90 degrees clockwise (negative: anticlockwise).
    static ImagePtr rotateQuarterTurns(const Image& image, int quarterTurns);
    static ImagePtr flipHorizontal(const Image& image);
    static ImagePtr flipVertical(const Image& image);
    // Every pixel's alpha multiplied by `alpha` (0..1).
    static ImagePtr withAlpha(const Image& image, double alpha);
    // Grows (dilate) or shrinks (erode) the alpha mask by `radius` pixels
    // with the given element; the colour of each pixel is kept where the
    // picture has one, else taken from the strongest neighbour.
    static ImagePtr dilate(const Image& image, int radius, StructuringElement element);
    static ImagePtr erode(const Image& image, int radius, StructuringElement element);
    // A Gaussian-quality blur (three box passes) of the premultiplied pixels.
    static ImagePtr blur(const Image& image, double sigma);
    // `top` drawn into `rect` (points of `bottom`) over a copy of `bottom`.
    static ImagePtr draw(const Image& bottom, const Image& top, const foundation::Rect& rect,
                         BlendMode mode = BlendMode::Normal, double alpha = 1);
    // The straight colour at a pixel of the oriented picture (clear outside).
    static Color colorAt(const Image& image, int x, int y);
};

}  // namespace graphics
