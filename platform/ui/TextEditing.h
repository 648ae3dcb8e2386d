#pragma once
// Edits of attributed text shared by the text controls: parts of a text
// with their attributes, replacing a range, and character boundaries.
// Ranges are byte ranges; boundaries are UTF-8 character starts.

#include <string>
#include <vector>

#include "platform/graphics/AttributedString.h"

namespace ui::textedit {

// Byte offsets where characters start, then the text's length.
std::vector<size_t> characterStarts(const std::string& text);
// The start of the character before `index` (0 at the start).
size_t previousCharacterStart(const std::string& text, size_t index);

// The characters of `range` with their attributes (the paragraph style kept).
graphics::AttributedString substring(const graphics::AttributedString& text, graphics::TextRange range);
// Appends the characters of `range` of `from`, with their attributes.
void appendPart(graphics::AttributedString& out, const graphics::AttributedString& from, graphics::TextRange range);
// `text` with `range` replaced by `insert`.
graphics::AttributedString replacing(const graphics::AttributedString& text, graphics::TextRange range,
                                     const graphics::AttributedString& insert);

}  // namespace ui::textedit
