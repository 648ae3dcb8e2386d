#pragma once
// Text laid out into lines with Pango: the one measuring routine every
// caller uses, so a text measures the same wherever it is sized and drawn.
//
// A layout is made for a width. When the paragraph wraps and the width is
// positive, lines break at word boundaries (a word longer than a line breaks
// between characters); alignment places each line within the width (within
// the widest line when the width is 0). Positions are in points from the
// layout's top-left corner. Metrics are unhinted, so a size does not change
// with the scale the text is later drawn at.

#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/AttributedString.h"

typedef struct _PangoLayout PangoLayout;

namespace graphics {

class TextLayout {
public:
    // The box the app measures texts in.
    static constexpr foundation::Size kMeasuringBox{300, 9999};

    explicit TextLayout(const AttributedString& text, double width = 0);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The size the text needs (its lines' logical extents).
    foundation::Size size() const { return bounds_.size; }
    // Where the lines lie (x > 0 when narrower lines are aligned within the width).
    const foundation::Rect& bounds() const { return bounds_; }
    // Where the glyphs' ink lies (outlines and shadows not included).
    const foundation::Rect& inkBounds() const { return ink_; }
    int lineCount() const;
    // The byte index where line `line` (from 0) begins; the text's length
    // when the layout has no such line.
    size_t lineStart(int line) const;
    double width() const { return width_; }
    const AttributedString& text() const { return text_; }

    // The byte index of the character under a point (the nearest one on the
    // nearest line), and the link there, if any.
    size_t indexAt(foundation::Point point) const;
    std::optional<std::string> linkAt(foundation::Point point) const;
    // The caret before the character at a byte index (a zero-width rectangle
    // as tall as its line); the text's length gives the caret after the end.
    foundation::Rect caretRect(size_t index) const;

    // Drawing support: the Pango layout, and how far its lines are shifted
    // right to align unwrapped text within the width.
    PangoLayout* pangoLayout() const { return layout_; }
    double offsetX() const { return offsetX_; }

    // The size a text needs within a box of `box.width` (the height is not
    // limited; a result taller or wider than the box means it does not fit).
    static foundation::Size measure(const AttributedString& text, foundation::Size box = kMeasuringBox);
    // The largest font size in [minSize, maxSize] at which the text fits the
    // box, every font of the text scaled alike (the first run's size is the
    // one returned). minSize when even that does not fit.
    static double fittingFontSize(const AttributedString& text, foundation::Size box, double minSize, double maxSize);

private:
    AttributedString text_;
    double width_ = 0;
    PangoLayout* layout_ = nullptr;
    double offsetX_ = 0;
    foundation::Rect bounds_;
    foundation::Rect ink_;
};

}  // namespace graphics
