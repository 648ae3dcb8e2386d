#pragma once
// The arithmetic of the drawing screen, as free functions.
//
// Content area for a picture W x H (points) in a scroll view w x h: it
// takes the scroll view's proportions and holds the picture at its own size,
// centred. W >= H: (W, W * h / w), zoom w / W. W < H: (H * w / h, H), zoom
// h / H, unless the picture is wider than that area: then the first rule.
//
// Size slider (32-bit floats): minimum 1 / zoom, maximum 40 / zoom, value
// minimum + (maximum - minimum) / 3; the drawing view's line width is the
// value divided by the current zoom, so the value is the on-screen width.
//
// Brush stamp scale: the size slider's minimum + (maximum - value), in
// 32-bit floats: a higher value gives a lower scale, a larger stamp.
//
// The box of drawn pixels: the smallest rectangle holding every pixel whose
// alpha is not 0, its last column and row included; the zero rectangle
// when there is none. Relative to the drawing area P: (midX / (P.w / 2),
// midY / (P.h / 2), cut width / P.w, cut height / P.h).

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace velta::drawingscreen {

struct ContentLayout {
    foundation::Size contentSize;
    foundation::Rect pictureFrame;  // the picture centred in the content area
    double zoomScale = 1;           // the whole content fits the scroll view
};

// Nothing sensible for an empty picture or scroll view: a 1-point content at zoom 1.
ContentLayout contentLayout(foundation::Size picture, foundation::Size scroll);

struct SliderRange {
    float minimum = 0, maximum = 1, value = 0;
};
SliderRange sizeSliderRange(double minimumZoomScale);

// The stamp scale; 0 when the slider would make it 0 or less (no stamp).
double brushStampScale(float minimum, float maximum, float value);

foundation::Rect drawnPixelBox(const graphics::Image& image);

foundation::Rect relativeRect(const foundation::Rect& box, foundation::Size area, foundation::Size cutPixels);

}  // namespace velta::drawingscreen
