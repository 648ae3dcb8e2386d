#pragma once
// The editable text of a text layer. It takes the typing, the caret and the
// selection like any text view, but paints only the caret: the glyphs with
// their shadow, glow and outline are painted by the layer's
// FeaturedTextDrawing, which has room for those effects beyond the text's
// own rectangle, so the layer looks the same on screen and in snapshots.

#include "platform/ui/TextView.h"

namespace velta {

class FeaturedTextView : public ui::TextView {
public:
    using ui::TextView::TextView;
    // The font of the text (and of what is typed next).
    graphics::Font font() const { return typingAttributes().font; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;
};

}  // namespace velta
