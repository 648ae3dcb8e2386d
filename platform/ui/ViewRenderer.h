#pragma once
// Draws a view tree with graphics::Context: the one drawing path for the
// screen, snapshots and alpha hit tests. Views are drawn with their
// presentation values (animations at the run loop's time).
//
// Kept drawings: what a view's draw() painted is kept until setNeedsDisplay();
// a view with a shadow keeps its whole layer (background, drawing, subviews,
// border) and the blurred shadow cast by it. Moving or fading a view reuses
// them; they are drawn again when its content, size or shadow changes, when
// it is drawn at other pixels per point (scaled), and never kept while its
// size, background or subviews animate. A view that paints what lies beneath
// it (View::drawsWhatLiesBeneath) is also drawn again whenever anything in
// its tree changes, and never kept while anything beneath it animates.
// In an upright context every view is placed on whole pixels, so a kept
// drawing lands exactly where drawing it afresh would.
//
// Drawing a region: a window draws again only where something changed
// (Window::render). What a view shows on screen is areaOnScreen(): its
// bounds, the subviews it does not clip and the shadows they cast, the
// shadows cast by it and by its superviews. Drawing is clipped to the region, and views wholly outside
// it are not drawn at all; with views placed on whole pixels and regions
// on whole pixels, the region's pixels are those of drawing it all.
//
// Hidden parts: in a window's frame, a view drawn straight into the frame
// (no ancestor faded, masked or clipping to rounded corners) that paints
// all its bounds opaquely (an opaque background colour without rounded
// corners, or marked opaque with a draw() that fills its bounds) and is not
// turned hides what was drawn before it there (OpaqueCovers). Views drawn
// earlier are clipped to what still shows of them, and not drawn at all
// when nothing does; the pixels are those of drawing everything.
//
// Compositing: the kept pictures and colours a frame composites on whole
// pixels are gathered and done together, the frame split into bands of
// rows across the graphics threads (graphics::CompositeBatch).
//
// Like layers (the same content pixel for pixel, the same shadow and size)
// share one shadow, blurred once. A kept drawing of a view clipped to
// rounded corners keeps its picture within the corners, so that moving it
// composites whole pixels.
//
// Large pictures: the pictures of view trees made here draw a large picture
// shown below its pixel density from a copy at the size it is shown, or one
// halved to near it, kept with it (graphics::ReducedPicture), made once per
// size and dropped when the picture's pixels change.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace graphics { class Context; }

namespace ui {

class View;

class ViewRenderer {
public:
    // Draws `view` where its superview puts it: the context's transform maps
    // the superview's bounds coordinates.
    static void drawInSuperview(const View& view, graphics::Context& context);
    // Draws `view` in its own bounds coordinates (no own transform or
    // position), with its alpha, shadow, mask and clipping. Without
    // `keptDrawings`, every drawing is made afresh and nothing is kept.
    static void drawAsRoot(const View& view, graphics::Context& context, bool keptDrawings = true);
    // The same with kept drawings, for a window's frame: what opaque views
    // hide within the context's clip is not drawn (see Hidden parts above).
    static void drawFrame(const View& root, graphics::Context& context);
    // Only the view's own content (background, pattern, draw()), no subviews,
    // border, shadow or alpha; used by alpha hit tests.
    static void drawOwnContent(const View& view, graphics::Context& context);
};

// Where `view` (or `part` of its bounds) shows in its window, in window
// points, as drawn now (presentation values): its bounds and the subviews
// it does not clip with the shadows they cast, grown by its shadow's reach
// and by those of its superviews, within the superviews that clip. Empty when the view is not
// in a window or a superview hides it.
foundation::Rect areaOnScreen(const View& view, const foundation::Rect* part = nullptr);

// A picture of `view` and its subviews, its bounds size at `scale` pixels
// per point (nullptr for an empty view).
graphics::ImagePtr snapshot(const View& view, double scale);
// A window's frame: the same picture drawn with ViewRenderer::drawFrame()
// into `reuse` (cleared first) when it has the very pixel size and scale
// and nobody else holds it: a screen drawn frame after frame keeps one
// picture instead of allocating a new one each time.
graphics::ImagePtr frameSnapshot(const View& view, double scale, graphics::ImagePtr reuse);
// The same picture drawn afresh, using and keeping no kept drawing: what
// the kept drawings must reproduce.
graphics::ImagePtr snapshotAfresh(const View& view, double scale);
// The part `rect` (bounds coordinates) of the view's snapshot at `scale`:
// only what falls in it is drawn, and what lies outside the view's bounds
// stays transparent. When `rect` starts on the full snapshot's pixel grid,
// its pixels are those of the full snapshot. nullptr for an empty rect.
graphics::ImagePtr snapshot(const View& view, const foundation::Rect& rect, double scale);
// What lies beneath `view` on screen, over its bounds at `scale`: its
// superviews and, at every level, the subviews drawn before it; not the
// view, its subviews, nor anything drawn above it (later siblings, the
// superviews' borders). Shadows cast by the superviews themselves are left
// out. A view without a superview has nothing beneath it (a clear
// picture); nullptr for an empty view or one its superviews squash flat.
graphics::ImagePtr snapshotBeneath(const View& view, double scale);

}  // namespace ui
