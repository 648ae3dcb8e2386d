#pragma once
// Cutting a canvas snapshot into the square tiles of a grid layout.
//
//   side      d = one third of the snapshot's width in pixels, kept as a
//             real number.
//   rows      from the layout's ratio, compared exactly: 3 -> 1, 1.5 -> 2,
//             1 -> 3, 0.75 -> 4, 0.6 -> 5; any other ratio -> 1.
//   tiles     row r from the top, column c = 0, 1, 2 from the left: the
//             rectangle (c d, r d, d, d) in pixels, rounded outward to
//             whole pixels and clipped to the snapshot, so neighbouring
//             tiles never lose a pixel row or column between them (where a
//             third is not whole they share one). Tiles are scale 1, up.
//   order     reading order (top left first); postingOrder() reverses it,
//             so the bottom-right tile is posted first.
//   scale     the snapshot keeps the photo's own resolution: pixels per
//             canvas point are the larger of the photo's pixels per point
//             where it shows and its pixel width over the canvas's width
//             (so a 3 x 3 of a 4000-pixel-wide photo gives tiles of about
//             1333 pixels), never below the screen's scale; a canvas past
//             `budget` pixels at that scale falls back to the scale that
//             fills the budget exactly (never below 1).

#include <cstdint>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace velta {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class GridTiles {
public:
    static int rowsForRatio(double ratio);
    // The tile rectangles in reading order for a snapshot of that pixel
    // size (rounded outward, clipped; an empty rectangle where a row lies
    // wholly past the snapshot).
    static std::vector<PixelRect> tileRects(int pixelWidth, int pixelHeight, double ratio);
    // The part of `image` under `rect` (pixels of the upright picture) as a
    // picture of scale 1; nullptr for an empty part.
    static graphics::ImagePtr crop(const graphics::Image& image, const PixelRect& rect);
    // The tiles in reading order.
    static std::vector<graphics::ImagePtr> cut(const graphics::Image& image, double ratio);
    static std::vector<graphics::ImagePtr> postingOrder(std::vector<graphics::ImagePtr> tiles);
    // The snapshot's scale for a canvas of `canvas` points showing a photo
    // `pictureWidth` pixels wide drawn `shownWidth` points wide.
    static double snapshotScale(foundation::Size canvas, int pictureWidth, double shownWidth, double screenScale,
                                int64_t budget);
};

}  // namespace velta
