#pragma once
// Stroked glyph outlines kept as coverage masks, so text with an outline is
// drawn again (a caption being typed, a screen redrawn) without stroking
// every glyph anew. A mask is made for one glyph of one font, one stroke
// width and one drawing scale, at a quarter-pixel phase, and is painted with
// the current source. Only upright drawing (scale and translation, equal in
// both directions) uses masks; the caller strokes paths otherwise.
//
// Masks are kept up to a memory budget, then all dropped at once. Safe to
// use from any thread.

#include <pango/pangocairo.h>

#include "platform/foundation/Geometry.h"

namespace graphics {

class GlyphStrokeCache {
public:
    static GlyphStrokeCache& shared();

    // Strokes `glyph` of `font` with its origin at `origin` (user space) and
    // a line `width` user units wide, with round joins, in the current
    // source. False (nothing drawn) when the context is not upright.
    bool stroke(cairo_t* cr, PangoFont* font, PangoGlyph glyph, foundation::Point origin, double width);

    static constexpr size_t kBudgetBytes = size_t{32} << 20;
};

}  // namespace graphics
