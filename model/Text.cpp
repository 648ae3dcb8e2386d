#include "model/Text.h"

#include "model/ArchiveForms.h"
#include "platform/foundation/GeometryStrings.h"

namespace velta {

void Text::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    encodeString(coder, "Text", text);
    encodeNarrowed(coder, "finalWidth", finalWidth);
    encodeNarrowed(coder, "TextOpacity", TextOpacity);
    encodeNarrowed(coder, "TextSpacing", TextSpacing);
    coder.encodeString("TextShadowOffset", foundation::stringFromSize(TextShadowOffset));
    encodeNarrowed(coder, "TextOutlineWidth", TextOutlineWidth);
    encodeNarrowed(coder, "TextBackgroundOpacity", TextBackgroundOpacity);
    encodeColor(coder, "TextColor", TextColor);
    encodeColor(coder, "TextShadowColor", TextShadowColor);
    encodeColor(coder, "TextOutlineColor", TextOutlineColor);
    encodeColor(coder, "TextBackgroundColor", TextBackgroundColor);
    encodeFont(coder, "TextFont", TextFont);
    coder.encodeInt64("TextAlignment", TextAlignment);
    coder.encodeRect("TextFrame", TextFrame);
    coder.encodeRect("TextBound", TextBound);
    coder.encodePoint("TextCenter", TextCenter);
    coder.encodeTransform("TextTransform", TextTransform);
    coder.encodeBool("isMeme", isMeme);
    coder.encodeBool("isFeatherEnable", isFeatherEnable);
    coder.encodeInt64("tag", static_cast<int64_t>(tag));
    encodeNarrowed(coder, "TextLineSpacing", TextLineSpacing);
}

void Text::initWithCoder(foundation::KeyedUnarchiver& coder) {
    text = coder.decodeString("Text");
    finalWidth = decodeNarrowed(coder, "finalWidth");
    TextOpacity = decodeNarrowed(coder, "TextOpacity");
    TextSpacing = decodeNarrowed(coder, "TextSpacing");
    TextShadowOffset = foundation::sizeFromString(coder.decodeString("TextShadowOffset").value_or(""));
    TextOutlineWidth = decodeNarrowed(coder, "TextOutlineWidth");
    TextBackgroundOpacity = decodeNarrowed(coder, "TextBackgroundOpacity");
    TextColor = decodeColor(coder, "TextColor");
    TextShadowColor = decodeColor(coder, "TextShadowColor");
    TextOutlineColor = decodeColor(coder, "TextOutlineColor");
    TextBackgroundColor = decodeColor(coder, "TextBackgroundColor");
    TextFont = decodeFont(coder, "TextFont");
    TextAlignment = coder.decodeInt64("TextAlignment");
    TextFrame = coder.decodeRect("TextFrame");
    TextBound = coder.decodeRect("TextBound");
    TextCenter = coder.decodePoint("TextCenter");
    TextTransform = coder.decodeTransform("TextTransform");
    isMeme = coder.decodeBool("isMeme");
    isFeatherEnable = coder.decodeBool("isFeatherEnable");
    tag = static_cast<uint64_t>(coder.decodeInt64("tag"));
    TextLineSpacing = decodeNarrowed(coder, "TextLineSpacing");
}

}  // namespace velta
