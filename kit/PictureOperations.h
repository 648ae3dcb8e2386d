#pragma once
// Picture operations the editors share: mirror and upside-down copies, the
// quarter turn, opacity, growing and shrinking a picture's alpha mask, and a
// picture of a path. Each works synchronously on the caller's thread and
// returns a new picture (nullptr for no usable input); none changes its
// argument.
//
// - horizontallyFlippedImage / verticallyFlippedImage: the stored pixel grid
//   mirrored left to right / top to bottom (an orientation the picture
//   carries is not applied), at scale 1: the point size is the source's
//   pixel size.
// - imageRotatedByDegrees: a quarter turn clockwise whatever the argument
//   (callers pass 90). The stored grid is turned and drawn into h x w
//   pixels at scale 1, w x h being the stored grid's size in points: a
//   picture at scale 2 comes back with half its pixels each way.
// - imageByApplyingAlpha: every pixel's opacity multiplied by alpha (0..1),
//   the picture upright, at the device's screen scale with the picture's
//   point size.
// - maskImageDilatedWithStructuringElement / ...Eroded...: an opaque grey
//   picture (R = G = B = level, alpha 255) of the upright picture's size and
//   scale whose levels are its alpha grown / shrunk by `iterations` passes
//   of the element (see MaskMorphology: 0 square, 1 cross, 2 diamond,
//   3 disc, any other number the square), of radius s = floor(scale x size)
//   pixels, worked out in single precision. A size that is negative or not
//   a number gives radius 0; the radius never goes beyond what can reach
//   across the picture (width + height), which changes no result. 0 or
//   fewer passes give the alpha itself.
// - copyAlphaMaskPixels: the alpha of every pixel, row by row, read from
//   the premultiplied ARGB32 words (alpha in the top byte).
// - imageWithGrayscaleData: an opaque grey picture of size x scale pixels
//   from one byte a pixel; nullptr when the bytes are too few.
// - imageWithBezierPath: the path filled and/or stroked (black, line width
//   1) into a transparent picture of its bounds' size at the given scale,
//   at the path's own coordinates (a path off the origin is shifted out of
//   the picture by that origin); nullptr for no path.

#include <cstdint>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace velta {

class PictureOperations {
public:
    static graphics::ImagePtr horizontallyFlippedImage(const graphics::Image& image);
    static graphics::ImagePtr verticallyFlippedImage(const graphics::Image& image);
    static graphics::ImagePtr imageRotatedByDegrees(const graphics::Image& image, double degrees);
    static graphics::ImagePtr imageByApplyingAlpha(const graphics::Image& image, double alpha);

    static graphics::ImagePtr maskImageDilatedWithStructuringElement(const graphics::Image& image, int type,
                                                                     double size, int iterations);
    static graphics::ImagePtr maskImageErodedWithStructuringElement(const graphics::Image& image, int type,
                                                                    double size, int iterations);
    static graphics::ImagePtr maskImageMorphedWithStructuringElement(const graphics::Image& image, int type,
                                                                     double size, int iterations, bool dilate);
    static std::vector<uint8_t> copyAlphaMaskPixels(const graphics::Image& image);
    // The radius in pixels of an element `size` points wide on a picture of `scale`.
    static int structuringElementRadius(double scale, double size);

    static std::vector<uint8_t> newStructuringElementWithType(int type, int size);
    static graphics::ImagePtr imageWithGrayscaleData(const std::vector<uint8_t>& bytes, foundation::Size size,
                                                     double scale);

    static graphics::ImagePtr imageWithBezierPath(const graphics::Path& path, bool fill, bool stroke, double scale);
    static graphics::ImagePtr imageWithBezierPathFill(const graphics::Path& path);
    static graphics::ImagePtr imageWithBezierPathStroke(const graphics::Path& path);
};

}  // namespace velta
