#pragma once
// Where each cell of a video collage comes from and lands in the movie.
//
// A cell is a view of the collage canvas (points) whose first subview is a
// scroll view over the media at its upright pixel size; what the scroll
// view shows is what the cell shows. With k = render width / canvas width:
//
//   crop (upright media pixels) = (offset.x, offset.y, width, height) / zoom
//   scale s (render px per media px) = scroll view width * k / crop width
//   cell rectangle in the render = the cell's frame * k
//
// A clip is placed by its track's preferred transform scaled by s, shifted
// so that the crop's top-left corner lands on the cell's corner; its crop
// in the track's own (stored) pixels is the upright crop mapped back
// through the transform. This holds for clips recorded as stored, turned a
// quarter either way or upside down, and for filtered copies (stored
// upright).

#include "platform/foundation/Geometry.h"
#include "platform/media/AssetTrack.h"
#include "platform/ui/View.h"

namespace velta::VideoCollageGeometry {

// The part of the cell's media the cell shows, in upright media pixels
// (`getRectToCropForIndex`); a zero rectangle when the cell has no scroll
// view or no zoom.
foundation::Rect cropRect(const ui::View& cell);
// Render pixels per media pixel (`getScaleForIndex`).
double scale(const ui::View& cell, const foundation::Rect& crop, double k);
// The cell's frame (or origin) times k.
foundation::Rect scaledRect(const ui::View& cell, double k);

// The upright crop in the track's stored pixels (`getRectWithVideo`).
foundation::Rect rectWithVideo(const media::AssetTrack& track, const foundation::Rect& uprightCrop);
// The layer transform: preferred transform, scale s, and the translation
// that puts the crop's corner at `origin` (`origin:rect:scale:asset:`).
foundation::AffineTransform placement(const media::AssetTrack& track, const foundation::Rect& uprightCrop, double s,
                                      foundation::Point origin);

// The unit rectangle of the composed frame that a clip cell's window shows:
// its own region, two pixels in from each edge.
foundation::Rect windowContentsRect(const foundation::Rect& r, foundation::Size render);

}  // namespace velta::VideoCollageGeometry
