#pragma once
// The coloured outline of a cut-out sticker, drawn along its cut path.
//
// drawOutlineOn(P, path, colour, v, screenScale):
//   1. copy the path, close it, line width v;
//   2. s = P's height / the copy's control-point bounding-box height;
//   3. L, T = the smallest x and y among the end points of the copy's
//      moves, lines and curves (closes ignored);
//   4. map the copy by: move (-L, -T), scale s, move (v, v);
//   5. on a transparent canvas of (P width + 2v) x (P height + 2v) points,
//      draw P at (v, v) and stroke the copy in the colour.
// The stroke is centred on the cut edge: half covers P's rim, half lies
// outside. A width of 0 strokes one pixel. The canvas is made at the
// screen scale within the effect pixel budget. A path whose box has no
// height gives P on the canvas with no outline; no picture gives nullptr.

#include <optional>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace velta {

class StickerOutline {
public:
    static graphics::ImagePtr drawOutlineOn(const graphics::ImagePtr& picture, const graphics::Path& path,
                                            graphics::Color color, double width, double screenScale);
    // The map of step 4 (nothing when the path's box has no height).
    static std::optional<foundation::AffineTransform> outlineTransform(const graphics::Path& path,
                                                                       foundation::Size pictureSize, double width);
};

}  // namespace velta
