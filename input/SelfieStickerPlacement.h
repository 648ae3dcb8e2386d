#pragma once
// Where the selfie camera puts its stickers, and how they are burnt into a
// shot.
//
// Fixed overlay (type 1) on a W x H camera view: width = W widthScale,
// height = width x picture height / picture width, centre = (position.x W,
// position.y H).
//
// Face-tracked (type 0): the detector reads the frames the preview shows
// (upright, mirrored as shown), so with the frame F_w x F_h mapped onto the
// view, xs = W / F_w and ys = H / F_h:
//   centre = (xs (lx + rx) / 2, ys (ly + ry) / 2)  (eye positions l, r);
//   eye distance = |(xs lx, ys ly) - (xs rx, ys ry)|;
//   width = eye distance x widthScale; height from the picture's aspect;
//   transform = the width scaled by cos(yaw), then turned by -roll.
// A detector reading unmirrored frames of a mirrored preview gives
// `flipX`: the centre becomes W - centre x.
//
// Burning into a w x h shot with sx = w / W and sy = h / H, for a sticker
// view of frame (fx, fy, fw, fh), bounds size (bw, bh) and transform T:
// about the point (sx fx + sx fw / 2, sy fy + sy fh / 2) apply T, then draw
// the picture in (sx fx + (sx fw - sx bw) / 2, sy fy + (sy fh - sy bh) / 2,
// sx bw, sy bh). The view's rectangle is mapped onto the whole shot.

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/imaging/Face.h"

namespace velta {

struct StickerPlacement {
    foundation::Point center;
    foundation::Size size;  // bounds size, before the transform
    foundation::AffineTransform transform;
};

struct BurntSticker {
    graphics::ImagePtr picture;
    foundation::Rect frame;        // the view's frame (transform applied)
    foundation::Size boundsSize;   // the view's bounds size
    foundation::AffineTransform transform;
};

class SelfieStickerPlacement {
public:
    static foundation::Rect fixedOverlayFrame(foundation::Size view, double widthScale, foundation::Point position,
                                              foundation::Size picture);
    static StickerPlacement faceSticker(const imaging::Face& face, foundation::Size frame, foundation::Size view,
                                        double widthScale, foundation::Size picture, bool flipX = false);
    static double distanceFrom(foundation::Point a, foundation::Point b);
    // The shot with the stickers drawn over it (a new picture of its size).
    static graphics::ImagePtr burn(const graphics::ImagePtr& shot, foundation::Size view,
                                   const std::vector<BurntSticker>& stickers);
};

}  // namespace velta
