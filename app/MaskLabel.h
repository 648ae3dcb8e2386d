#pragma once
// A label whose text is cut out of a solid block: the block has the colour
// the label's background had when the label was set up, and whatever lies
// behind the label shows through the letters. The text colour never shows.
//
// Set-up (when made, and again by awakeFromNib once a layout has applied
// its attributes): the background colour moves to originalBackgroundColor
// and the label's own background becomes clear; the border colour starts
// clear. Drawing fills the whole bounds with originalBackgroundColor and
// clears the glyphs of the text laid out in the whole bounds (the insets
// play no part: the block covers the whole label). A label that
// had no background colour has nothing to cut from and draws its text
// plainly, within textInsets.

#include <optional>

#include "platform/graphics/Color.h"
#include "platform/ui/Label.h"

namespace velta {

class MaskLabel : public ui::Label {
public:
    explicit MaskLabel(foundation::Rect frame = {});
    const char* className() const override { return "MaskLabel"; }

    // Runs the set-up again (after a background colour was applied).
    void awakeFromNib() { setUp(); }

    // cornerRadius, borderWidth and borderColor are the view's own.
    foundation::EdgeInsets textInsets;
    void setInsetTop(double v) { textInsets.top = v; setNeedsDisplay(); }
    void setInsetLeft(double v) { textInsets.left = v; setNeedsDisplay(); }
    void setInsetBottom(double v) { textInsets.bottom = v; setNeedsDisplay(); }
    void setInsetRight(double v) { textInsets.right = v; setNeedsDisplay(); }

    const std::optional<graphics::Color>& originalBackgroundColor() const { return original_; }

    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    void setUp();

    std::optional<graphics::Color> original_;
};

}  // namespace velta
