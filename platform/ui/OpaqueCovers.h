#pragma once
// What opaque views hide in a frame being drawn. Views are numbered in the
// order they are drawn (a view before its subviews); an opaque view drawn
// straight into the frame (no ancestor faded, masked or clipping to rounded
// corners) covers whole pixels of it with its own pixels, whatever was drawn
// there before. Whatever is drawn earlier in those pixels need not be drawn.
//
// A cover is the part of the frame's pixels a view surely paints opaquely:
// its bounds on screen where the view is not turned (scaled and mirrored
// views count), less the edge pixels it only partly covers (and two more
// pixels all round when it is scaled: its picture is resampled and its
// edges may blend), within the ancestors that clip.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace graphics { class Context; }

namespace ui {

class View;

// Pixels [x0, x1) x [y0, y1) of the frame.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox intersected(const PixelBox& o) const;
    bool operator==(const PixelBox&) const = default;
};

// The pixels of `region` (boxes that do not overlap) outside `cut`.
void subtractBox(std::vector<PixelBox>& region, const PixelBox& cut);

class OpaqueCovers;

// The pixels of the context's picture `r` (bounds coordinates) touches.
PixelBox pixelsTouched(const graphics::Context& ctx, const foundation::Rect& r);
// The pixels of the context's picture wholly inside `r`, less `margin` all
// round.
PixelBox pixelsWithin(const graphics::Context& ctx, const foundation::Rect& r, int margin);

// Adds the frame's pixels `view` (placed by the context's transform)
// paints opaquely, within `clip`; none when it is turned or see-through.
// A view marked opaque promises that its draw() paints all its bounds; an
// opaque background colour does so too; rounded corners (of the background
// or of the clip) leave the cross between them. A scaled view's pictures
// are resampled and rounded edges blend: a margin of pixels is left out.
void addCovers(const View& view, const graphics::Context& ctx, const PixelBox& clip, OpaqueCovers& covers);

class OpaqueCovers {
public:
    // Collecting, in drawing order: each drawn view is entered, gets its
    // cover (if any), and is left after its subviews.
    void enter(const View& view);
    void cover(const PixelBox& box);
    void leave(const View& view);

    // The frame's pixels being drawn (the clip of the whole drawing).
    const PixelBox& area() const { return area_; }
    void setArea(const PixelBox& area) { area_ = area; }

    // The pixels of `area` that views drawn after `view` leave showing:
    // after its whole tree (`withSubviews`), or after its own content
    // (background and draw()) only, its subviews' covers counted. Empty when
    // all of `area` is covered; {area} when nothing covers any of it.
    // A view not collected is covered by nothing.
    std::vector<PixelBox> showing(const View& view, const PixelBox& area, bool withSubviews) const;

private:
    struct Place {
        size_t first = 0, end = 0;  // its number, and the number after its tree's last view
    };
    struct Cover {
        size_t view = 0;
        PixelBox box;
    };
    std::unordered_map<const View*, Place> places_;
    std::vector<Cover> covers_;  // in drawing order
    size_t count_ = 0;
    PixelBox area_;
};

}  // namespace ui
