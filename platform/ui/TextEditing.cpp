/*
 * Cuts and joins attributed text by byte range and finds UTF-8 character boundaries. A replacement
 * is assembled from the head of the old text, the inserted text and the old tail, copied run by
 * run so each piece keeps its attributes.
 */
#include "platform/ui/TextEditing.h"

#include <algorithm>

namespace ui::textedit {

using graphics::AttributedString;
using graphics::TextRange;

std::vector<size_t> characterStarts(const std::string& s) {
    std::vector<size_t> starts;
    // Bytes of the form 10xxxxxx continue a character and are skipped. "aé" gives 0, 1, 3; an
    // empty string gives just 0.
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

size_t previousCharacterStart(const std::string& s, size_t index) {
    index = std::min(index, s.size());
    if (index == 0) return 0;
    --index;
    while (index > 0 && (static_cast<unsigned char>(s[index]) & 0xC0) == 0x80) --index;
    return index;
}

void appendPart(AttributedString& out, const AttributedString& from, TextRange range) {
    for (auto& run : from.runs()) {
        // The overlap of the run with the wanted range; runs outside it give a >= b and add
        // nothing.
        size_t a = std::max(run.range.location, range.location), b = std::min(run.range.end(), range.end());
        if (a < b) out.append(std::string_view(from.text()).substr(a, b - a), run.attributes);
    }
}

AttributedString substring(const AttributedString& text, TextRange range) {
    AttributedString out(std::string(), text.attributesAt(range.location), text.paragraphStyle());
    appendPart(out, text, range);
    return out;
}

AttributedString replacing(const AttributedString& text, TextRange range, const AttributedString& insert) {
    range.location = std::min(range.location, text.length());
    // The location is clamped first, so this subtraction cannot wrap below zero.
    range.length = std::min(range.length, text.length() - range.location);
    AttributedString out = substring(text, {0, range.location});
    // An empty head would carry the attributes of the old text, so the base is taken from the
    // insert instead.
    if (out.length() == 0 && insert.length() > 0) out = AttributedString(std::string(), insert.attributesAt(0), text.paragraphStyle());
    appendPart(out, insert, insert.fullRange());
    appendPart(out, text, {range.end(), text.length() - range.end()});
    // When everything was deleted, the empty result keeps the attributes the old text began with.
    if (out.length() == 0) out = AttributedString(std::string(), text.attributesAt(0), text.paragraphStyle());
    return out;
}

}  // namespace ui::textedit
