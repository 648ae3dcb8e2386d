/*
 * Turns what a cell's scroll view shows into the numbers that place its media in the movie.
 * cropRect comes first, as its result feeds scale, rectWithVideo and placement. Nothing is kept
 * between calls.
 */
#include "share/export/VideoCollageGeometry.h"

#include <cmath>

#include "platform/ui/ScrollView.h"
#include "share/export/VideoOrientation.h"

namespace velta::VideoCollageGeometry {

using foundation::AffineTransform;
using foundation::Rect;

namespace {

const ui::ScrollView* scrollViewOf(const ui::View& cell) {
    if (cell.subviews().empty()) return nullptr;
    return dynamic_cast<const ui::ScrollView*>(cell.subviews().front().get());
}

}  // namespace

// At zoom 0.5, offset (100, 50) and a 200 x 200 scroll view, the crop is (200, 100, 400, 400).
Rect cropRect(const ui::View& cell) {
    const auto* scroll = scrollViewOf(cell);
    if (!scroll || !(scroll->zoomScale() > 0)) return {};
    double zoom = scroll->zoomScale();
    auto offset = scroll->contentOffset();
    auto size = scroll->bounds().size;
    return {offset.x / zoom, offset.y / zoom, size.width / zoom, size.height / zoom};
}

double scale(const ui::View& cell, const Rect& crop, double k) {
    const auto* scroll = scrollViewOf(cell);
    if (!scroll || !(crop.width() > 0)) return 0;
    return scroll->bounds().size.width * k / crop.width();
}

Rect scaledRect(const ui::View& cell, double k) {
    Rect f = cell.frame();
    return {f.origin.x * k, f.origin.y * k, f.size.width * k, f.size.height * k};
}

Rect rectWithVideo(const media::AssetTrack& track, const Rect& uprightCrop) {
    return VideoOrientation::uprightTransform(track).inverted().apply(uprightCrop);
}

// The order matters: turn upright, move the crop's corner to zero, scale, then move to the origin.
// Scaling first would make the first shift wrong by the factor s.
AffineTransform placement(const media::AssetTrack& track, const Rect& uprightCrop, double s, foundation::Point origin) {
    return VideoOrientation::uprightTransform(track)
        .concat(AffineTransform::translation(-uprightCrop.minX(), -uprightCrop.minY()))
        .concat(AffineTransform::scale(s, s))
        .concat(AffineTransform::translation(origin.x, origin.y));
}

// A 540 x 960 cell at the corner of a 1080 x 1920 render gives 2 / 1080 for x and 536 / 1080 for
// the width.
Rect windowContentsRect(const Rect& r, foundation::Size render) {
    if (!(render.width > 0 && render.height > 0)) return {0, 0, 1, 1};
    return {(std::ceil(r.origin.x) + 2) / render.width, (std::ceil(r.origin.y) + 2) / render.height,
            (std::floor(r.size.width) - 4) / render.width, (std::floor(r.size.height) - 4) / render.height};
}

}  // namespace velta::VideoCollageGeometry
