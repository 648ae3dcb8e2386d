/*
 * Writes and reads the style fields for the classes that include them, using the coder the caller
 * passes in. It adds no object of its own to the archive, so the style's keys lie beside the
 * caller's keys. The two methods must stay in step on keys and helpers, because an archive written
 * by one is read by the other.
 */
#include "model/TextStyle.h"

#include "model/ArchiveForms.h"
#include "platform/foundation/GeometryStrings.h"

namespace velta {

void TextStyle::encodeStyle(foundation::KeyedArchiver& coder) const {
    encodeString(coder, "Text", text);
    // Narrowing costs precision: 0.5 returns exactly, but 0.1 returns as about 0.1000000015, so a
    // reloaded value should not be compared for equality with the one that was saved.
    encodeNarrowed(coder, "finalWidth", finalWidth);
    encodeNarrowed(coder, "TextOpacity", TextOpacity);
    encodeNarrowed(coder, "TextSpacing", TextSpacing);
    encodeNarrowed(coder, "TextLineSpacing", TextLineSpacing);
    // The offset is one string under one key, so width and height are saved and read together.
    coder.encodeString("TextShadowOffset", foundation::stringFromSize(TextShadowOffset));
    encodeNarrowed(coder, "TextOutlineWidth", TextOutlineWidth);
    encodeNarrowed(coder, "TextBackgroundOpacity", TextBackgroundOpacity);
    encodeColor(coder, "TextColor", TextColor);
    encodeColor(coder, "TextShadowColor", TextShadowColor);
    encodeColor(coder, "TextOutlineColor", TextOutlineColor);
    encodeColor(coder, "TextBackgroundColor", TextBackgroundColor);
    encodeFont(coder, "TextFont", TextFont);
    coder.encodeInt64("TextAlignment", TextAlignment);
    coder.encodeBool("isMeme", isMeme);
    coder.encodeBool("isFeatherEnable", isFeatherEnable);
}

void TextStyle::decodeStyle(foundation::KeyedUnarchiver& coder) {
    text = coder.decodeString("Text");
    finalWidth = decodeNarrowed(coder, "finalWidth");
    TextOpacity = decodeNarrowed(coder, "TextOpacity");
    TextSpacing = decodeNarrowed(coder, "TextSpacing");
    TextLineSpacing = decodeNarrowed(coder, "TextLineSpacing");
    // With no string under the key, an empty one is parsed instead, so the parser is given a
    // string in either case.
    TextShadowOffset = foundation::sizeFromString(coder.decodeString("TextShadowOffset").value_or(""));
    TextOutlineWidth = decodeNarrowed(coder, "TextOutlineWidth");
    TextBackgroundOpacity = decodeNarrowed(coder, "TextBackgroundOpacity");
    TextColor = decodeColor(coder, "TextColor");
    TextShadowColor = decodeColor(coder, "TextShadowColor");
    TextOutlineColor = decodeColor(coder, "TextOutlineColor");
    TextBackgroundColor = decodeColor(coder, "TextBackgroundColor");
    TextFont = decodeFont(coder, "TextFont");
    TextAlignment = coder.decodeInt64("TextAlignment");
    isMeme = coder.decodeBool("isMeme");
    isFeatherEnable = coder.decodeBool("isFeatherEnable");
}

}  // namespace velta
