#pragma once
// Draws laid-out text with its attributes: colours, outlines, shadows, a
// background box, overall opacity, and knock-out (the box drawn with the
// glyphs cut out of it, so what lies beneath shows through).
//
// Glyphs are drawn as outlines at the resolution of the target (its
// transform and device scale), so text stays crisp at any scale. Shadows are
// blurred at that resolution too. Order: background box, every shadow, then
// each run's fill and its outline.

#include <cstdint>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextShadowCache.h"

typedef struct _cairo cairo_t;

namespace graphics {

class Context;

struct TextBackground {
    Color color = Color::clear();  // its alpha is the background's opacity
    double cornerRadius = 0;
    double padding = 0;  // how far the box reaches beyond the text's lines
    // Fill the whole drawing rectangle instead (a label's own background;
    // only for drawing into a rectangle).
    bool fillsRect = false;
};

struct TextDrawOptions {
    double opacity = 1;  // of the whole text, effects included
    TextBackground background;
    bool knockOut = false;  // fill the background box and clear the glyphs from it
    bool centreVertically = false;  // in a drawing rectangle, as labels place their text
    // Where the shadows' blurred masks are kept between drawings; none:
    // every shadow is blurred afresh.
    TextShadowCache* shadowCache = nullptr;
};

class TextRenderer {
public:
    // Lays the text out for the rectangle's width and draws it from the
    // rectangle's top-left corner (the text is not clipped to the rectangle).
    static void draw(cairo_t* cr, const AttributedString& text, const foundation::Rect& rect,
                     const TextDrawOptions& options = {});
    static void draw(Context& context, const AttributedString& text, const foundation::Rect& rect,
                     const TextDrawOptions& options = {});
    // Draws a layout with its top-left corner at `origin`.
    static void draw(cairo_t* cr, const TextLayout& layout, foundation::Point origin,
                     const TextDrawOptions& options = {});
    static void draw(Context& context, const TextLayout& layout, foundation::Point origin,
                     const TextDrawOptions& options = {});

    // The box the background (and a knock-out band) fills.
    static foundation::Rect backgroundRect(const TextLayout& layout, foundation::Point origin,
                                           const TextDrawOptions& options);

    // How many shadow masks have been blurred in this process, by every
    // drawing on every thread (a kept mask painted again makes none).
    static uint64_t shadowBlursMade();
};

}  // namespace graphics
