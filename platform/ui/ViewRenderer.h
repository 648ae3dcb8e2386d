#pragma once
// Draws a view tree with graphics::Context: the one drawing path for the
// screen, snapshots and alpha hit tests. Views are drawn with their
// presentation values (animations at the run loop's time).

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
    // position), with its alpha, shadow, mask and clipping.
    static void drawAsRoot(const View& view, graphics::Context& context);
    // Only the view's own content (background, pattern, draw()), no subviews,
    // border, shadow or alpha; used by alpha hit tests.
    static void drawOwnContent(const View& view, graphics::Context& context);
};

// A picture of `view` and its subviews, its bounds size at `scale` pixels
// per point (nullptr for an empty view).
graphics::ImagePtr snapshot(const View& view, double scale);
// The same, drawn into `reuse` (cleared first) when it has the very pixel
// size and scale and nobody else holds it: a screen drawn frame after frame
// keeps one picture instead of allocating a new one each time.
graphics::ImagePtr snapshot(const View& view, double scale, graphics::ImagePtr reuse);

}  // namespace ui
