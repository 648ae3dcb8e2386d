/*
 * Moves a text layer's look between the layer and a plain TextStyle value. Reading fills every
 * field that applying uses, and also the fixed width and meme flag, which applying leaves alone. A
 * field added to one function has to be added to the other, or it is lost when a draft or
 * favourite is restored.
 */
#include "kit/TextLayerStyle.h"

namespace velta {

TextStyle textStyleOf(const FeaturedLabel& label) {
    TextStyle s;
    s.text = label.textView()->text();
    s.finalWidth = label.finalWidth();
    s.TextOpacity = label.TextOpacity();
    s.TextSpacing = label.TextSpacing();
    s.TextLineSpacing = label.TextLineSpacing();
    s.TextShadowOffset = label.TextShadowOffset();
    s.TextOutlineWidth = label.TextOutlineWidth();
    s.TextBackgroundOpacity = label.TextBackgroundOpacity();
    s.TextColor = label.TextColor();
    s.TextShadowColor = label.TextShadowColor();
    s.TextOutlineColor = label.TextOutlineColor();
    s.TextBackgroundColor = label.TextBackgroundColor();
    s.TextFont = label.TextFont();
    s.TextAlignment = label.TextAlignment();
    s.isMeme = label.isMeme();
    s.isFeatherEnable = label.isFeatherEnable();
    return s;
}

void applyTextStyle(FeaturedLabel& label, const TextStyle& s) {
    // A style without text empties the layer instead of keeping the text it had.
    label.textView()->setText(s.text.value_or(""));
    label.setTextOpacity(s.TextOpacity);
    // An absent font skips the setter, so the layer's current font stays.
    if (s.TextFont) label.setTextFont(*s.TextFont);
    // An absent colour is replaced by the layer's own, so the setter runs either way; the shadow,
    // outline and background colours work alike.
    label.setTextColor(s.TextColor.value_or(label.TextColor()));
    label.setCharacterSpacing(s.TextSpacing);
    label.setTextLineSpacing(s.TextLineSpacing);
    label.setShadowColor(s.TextShadowColor.value_or(label.TextShadowColor()));
    label.setShadowOffset(s.TextShadowOffset);
    label.setTextOutlineColor(s.TextOutlineColor.value_or(label.TextOutlineColor()));
    label.setTextOutlineWidth(s.TextOutlineWidth);
    label.setTextBackgroundColor(s.TextBackgroundColor.value_or(label.TextBackgroundColor()));
    label.setTextBackgroundOpacity(s.TextBackgroundOpacity);
    label.setTextAlignment(s.TextAlignment);
    label.setFeatherEnable(s.isFeatherEnable);
}

}  // namespace velta
