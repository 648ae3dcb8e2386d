#pragma once
// The frame step of the photo edit pipeline. For a photo of `mainImageSize`
// (pixels) and a frame picture of `framePictureSize` (points):
//   side = round(min(width, height) * 0.2) (halves away from zero, single
//   precision); the frame is scaled to fit side x side keeping its shape;
//   inset = min(scaled width, scaled height) * 0.5 - 2; border = inset * 0.5.
// The framed picture is (w + 2 border) x (h + 2 border) at scale 1: the
// picture at (border, border) at its own size (bilinear at a fractional
// border), then the scaled frame stretched over the whole of it with the
// inset kept on all four edges.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace velta {

struct FrameGeometry {
    double side = 0;
    foundation::Size scaledFrame;
    double inset = 0;
    double border = 0;

    static FrameGeometry forPhoto(foundation::Size mainImageSize, foundation::Size framePictureSize);
};

class PhotoFrame {
public:
    // The framed picture, or nullptr when the frame leaves no inset (a frame
    // picture too small for the photo) or a picture cannot be made. `reuse`
    // (an earlier framed picture) is drawn into instead of a new picture when
    // it has the framed size and nobody else holds it; the result is the same.
    static graphics::ImagePtr framed(const graphics::Image& picture, const graphics::Image& frame,
                                     foundation::Size mainImageSize, graphics::ImagePtr reuse = nullptr);
    // `source` drawn into `target` at (offset, offset), bilinear; pixels of
    // `target` it does not reach are left alone.
    static void place(const graphics::Image& source, graphics::Image& target, double offset);

private:
    // The pixels of a target of tw x th that place() writes for a source of
    // sw x sh at `offset`: [x0, x1) x [y0, y1).
    struct Area {
        int x0, y0, x1, y1;
    };
    static Area placedArea(int sw, int sh, int tw, int th, double offset);
    // Clears every pixel of `target` outside `area`.
    static void clearAround(graphics::Image& target, Area area);
};

}  // namespace velta
