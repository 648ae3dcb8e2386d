#pragma once
// What the drawing screen hands back to the screen that opened it.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace velta {

class DrawingViewDelegate {
public:
    virtual ~DrawingViewDelegate() = default;
    // The strokes cut to their box (a transparent picture), and that box
    // relative to the drawing area: x and y are the box's centre divided by
    // half the area's width and height (1 for a centred box), width and
    // height the fractions of the area it covers. Not sent when nothing
    // was drawn.
    virtual void imageWithDrawing(const graphics::ImagePtr& /*image*/, const foundation::Rect& /*rect*/) {}
};

}  // namespace velta
