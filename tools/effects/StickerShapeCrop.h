#pragma once
// The shape cut of the cut-out creator: the photo lies in a zoomable scroll
// view framed exactly on the mask rectangle; what the view shows is cut out
// and masked by the shape.
//
// cropRect (picture points): f = 1 / zoom in single precision;
//   x = round(offset.x * f), y = round(offset.y * f),
//   width = view width * f, height = view height * f;
//   when the width or the height counts as whole (isWhole), both are
//   rounded up, otherwise both are rounded down.
// isWhole(v): |ceil(v) - v| < 2.220446049250313e-7 * |ceil(v) + v|, or
//   |ceil(v) - v| below the smallest normal double.
//
// croppedImage: cuts cropRect (times the picture's scale) out of the photo
// as displayed (its orientation applied, so a sideways photo is cut from
// the region the user saw), then masks it: a transparent canvas of A x B
// points, A x B the integral bounds of the mask path divided by zoom, each
// rounded up, clipped to the mask path scaled by 1 / zoom and moved to
// start at (0, 0), with the cut drawn at (round((A - w) / 2),
// round((B - h) / 2)). The canvas keeps the photo's scale within the
// effect pixel budget (a lower scale beyond it). No photo, no zoom, or a
// cut or mask without area gives nullptr.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace velta {

class StickerShapeCrop {
public:
    static bool isWhole(double value);
    static foundation::Rect cropRect(foundation::Point contentOffset, foundation::Size viewSize, double zoomScale);
    static graphics::ImagePtr croppedImage(const graphics::ImagePtr& original, const foundation::Rect& cropRect,
                                           double zoomScale, const graphics::Path& maskPath);
};

}  // namespace velta
