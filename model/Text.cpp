/*
 * Archives a text layer as its shared style followed by its place on the canvas. Both parts write
 * into the same coder, so a key added here must not clash with one used by TextStyle.
 */
#include "model/Text.h"

namespace velta {

void Text::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    encodeStyle(coder);
    coder.encodeRect("TextFrame", TextFrame);
    coder.encodeRect("TextBound", TextBound);
    coder.encodePoint("TextCenter", TextCenter);
    coder.encodeTransform("TextTransform", TextTransform);
    // Stored as signed and cast back on reading, which preserves the value.
    coder.encodeInt64("tag", static_cast<int64_t>(tag));
}

void Text::initWithCoder(foundation::KeyedUnarchiver& coder) {
    decodeStyle(coder);
    TextFrame = coder.decodeRect("TextFrame");
    TextBound = coder.decodeRect("TextBound");
    TextCenter = coder.decodePoint("TextCenter");
    TextTransform = coder.decodeTransform("TextTransform");
    tag = static_cast<uint64_t>(coder.decodeInt64("tag"));
}

}  // namespace velta
