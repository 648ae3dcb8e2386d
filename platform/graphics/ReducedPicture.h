#pragma once
// Smaller copies of a large picture, for drawing it far below its own pixel
// density: a 24-million-pixel canvas shown a few hundred points wide would
// otherwise be sampled from all of its pixels on every frame.
//
// Each copy halves the one before it (every pixel the average of a 2 x 2
// block; an odd last row or column averages what it has). The copies are
// kept with the picture's pixels (its Cairo surface, shared by the pictures
// that share those pixels) as Cairo mime data, which Cairo drops the moment
// the pixels may change: any drawing into the picture, a flush before
// writing them directly, Image::markDirty(). A copy therefore never shows an
// older state of its picture; after a change the next request makes it
// afresh.
//
// Copies at the displayed size: a large picture shown at the same size
// frame after frame (a photo filling a screen, a magnifier reading part of
// it) is kept as it is drawn there, on the target's pixel grid, so that a
// frame, or a small region of one, copies pixels instead of resampling the
// picture. A few such copies are kept per picture, the last used first; they
// go with the picture's pixels like the halved ones.
//
// Safe to call from any thread; the copies of one picture are made once.

#include <cstdint>
#include <functional>

#include "platform/graphics/Image.h"

namespace graphics {

class ReducedPicture {
public:
    // Pictures with fewer pixels are drawn as they are.
    static constexpr int64_t kMinimumPixels = int64_t(1) << 22;

    // The copy to draw `picture` from when `shrink` of its pixels (at least
    // 2, the smaller of the two directions) fall on one pixel of the target:
    // the picture halved floor(log2(shrink)) times, so that it is still
    // sampled at one to two pixels per target pixel. It has the picture's
    // orientation and template mark, and a scale that gives it the
    // picture's point width. nullptr when the picture is small, animated,
    // or not shrunk by 2 or more.
    static ImagePtr forShrink(const Image& picture, double shrink);

    // The picture halved once (sides rounded up), at half its scale; nullptr
    // for an empty picture.
    static ImagePtr halved(const Image& picture);

    // Where a picture is shown on a target's pixel grid: drawn into the
    // rectangle (x, y, width, height), in pixels, of a box of whole pixels
    // that starts at the pixel holding (x, y) (so 0 <= x, y < 1), with the
    // interpolation `quality` and the picture's `orientation` (as numbers).
    struct Placement {
        double x = 0, y = 0, width = 0, height = 0;
        int quality = 0, orientation = 0;
        // The same placement, to a thousandth of a pixel (placements worked
        // out from moved or offset targets differ in the last bits).
        bool matches(const Placement& other) const;
    };
    // The copy of `picture` drawn at `placement` (a picture of the box's
    // pixel size, scale 1, upright), kept with the picture: the kept one when
    // there is one, else what `make` returns (kept when not nullptr), or
    // nullptr when `make` is empty. `make` runs without any lock held.
    static ImagePtr displayed(const Image& picture, const Placement& placement, const std::function<ImagePtr()>& make);
    // How many copies at displayed sizes are kept per picture.
    static constexpr size_t kDisplayedCopies = 3;
};

}  // namespace graphics
