/*
 * Draws only a caret bar, 2 wide, and only while the view is first responder with an empty
 * selection, measuring its place from a fresh layout of the text.
 */
#include "kit/FeaturedTextView.h"

#include "platform/graphics/Context.h"
#include "platform/graphics/TextLayout.h"

namespace velta {

void FeaturedTextView::draw(graphics::Context& context, const foundation::Rect&) {
    if (!isFirstResponder() || selectedRange().length != 0) return;
    const foundation::EdgeInsets inset = textContainerInset();
    const foundation::Rect b = bounds();
    graphics::TextLayout layout(attributedText(), b.width() - inset.left - inset.right);
    // The layout must wrap at the width between the insets, or the caret would land on another
    // line than its character.
    foundation::Rect caret = layout.caretRect(selectedRange().location);
    context.setFillColor(tintColor());
    context.fillRect({b.minX() + inset.left + caret.minX(), b.minY() + inset.top + caret.minY(), 2, caret.height()});
}

}  // namespace velta
