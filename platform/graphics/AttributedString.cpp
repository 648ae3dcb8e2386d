/*
 * Keeps a UTF-8 text together with a list of attribute runs that covers it in byte order. The
 * range setters all go through edit(), which clamps the range, splits runs at its two ends,
 * changes the runs inside and merges equal neighbours again. Text is repaired before it is stored,
 * so run lengths must be taken from the repaired bytes.
 */
#include "platform/graphics/AttributedString.h"

#include <glib.h>

#include <algorithm>

namespace graphics {

namespace {

std::string validUtf8(std::string_view text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    // GLib returns a newly allocated string here, which has to be released with g_free once it is
    // copied.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(valid);
    g_free(valid);
    return out;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

AttributedString::AttributedString(std::string text, TextAttributes attributes, ParagraphStyle paragraph)
    : text_(validUtf8(text)), paragraph_(paragraph) {
    // Measured on text_, not on the argument, since replacing invalid bytes can change the length.
    runs_.push_back({{0, text_.size()}, std::move(attributes)});
}

const TextAttributes& AttributedString::attributesAt(size_t index) const {
    // Runs are in order, so the first one ending beyond the index holds it: with runs 0-5 and 5-8,
    // index 5 fails 5 < 5 and falls to the second.
    for (const Run& run : runs_)
        if (index < run.range.end()) return run.attributes;
    return runs_.back().attributes;
}

std::optional<TextRange> AttributedString::find(std::string_view needle) const {
    if (needle.empty()) return std::nullopt;
    size_t at = text_.find(needle);
    if (at == std::string::npos) return std::nullopt;
    return TextRange{at, needle.size()};
}

void AttributedString::append(std::string_view text, const TextAttributes& attributes) {
    std::string added = validUtf8(text);
    if (added.empty()) return;
    size_t start = text_.size();
    text_ += added;
    // Drops the empty placeholder run, which would otherwise stay in front of the new text as a
    // run of length zero.
    if (start == 0) runs_.clear();
    runs_.push_back({{start, added.size()}, attributes});
    merge();
}

TextRange AttributedString::clamped(TextRange range) const {
    size_t begin = std::min(range.location, text_.size());
    // The length is cut to what remains before begin is added, so a huge length cannot overflow.
    // In "aéb", the range {2, 1} starts inside the two-byte letter and is widened to {1, 2}.
    size_t end = std::min(range.length, text_.size() - begin) + begin;
    while (begin > 0 && begin < text_.size() && isContinuationByte(text_[begin])) --begin;
    while (end < text_.size() && isContinuationByte(text_[end])) ++end;
    return {begin, end - begin};
}

void AttributedString::splitAt(size_t index) {
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        // An index on a run's edge needs no split, and skipping it keeps zero-length runs from
        // appearing.
        if (index <= run.range.location || index >= run.range.end()) continue;
        // The tail is built before the head is shortened because end() depends on the length.
        // Splitting {0, 10} at 4 leaves {0, 4} and {4, 6}.
        Run tail{{index, run.range.end() - index}, run.attributes};
        run.range.length = index - run.range.location;
        runs_.insert(runs_.begin() + static_cast<long>(i) + 1, std::move(tail));
        return;
    }
}

void AttributedString::merge() {
    std::vector<Run> merged;
    for (Run& run : runs_) {
        // Adding only the length is enough because neighbouring runs touch.
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().range.length += run.range.length;
        else
            merged.push_back(std::move(run));
    }
    runs_ = std::move(merged);
}

void AttributedString::edit(TextRange range, const std::function<void(TextAttributes&)>& change) {
    TextRange r = clamped(range);
    if (r.length == 0) {
        // An empty text still carries attributes in its one empty run.
        if (text_.empty()) change(runs_.front().attributes);
        return;
    }
    // After both splits every run lies wholly inside or outside the range. Editing {1, 3} of a
    // five-byte text with one run gives runs of 1, 3 and 1 bytes, and `change` is called for the
    // middle one.
    splitAt(r.location);
    splitAt(r.end());
    for (Run& run : runs_)
        if (run.range.location >= r.location && run.range.end() <= r.end()) change(run.attributes);
    merge();
}

void AttributedString::setAttributes(TextRange range, const TextAttributes& attributes) {
    edit(range, [&](TextAttributes& a) { a = attributes; });
}
void AttributedString::setFont(TextRange range, const Font& font) {
    edit(range, [&](TextAttributes& a) { a.font = font; });
}
void AttributedString::setColor(TextRange range, Color color) {
    edit(range, [&](TextAttributes& a) { a.color = color; });
}
void AttributedString::setKerning(TextRange range, double kerning) {
    edit(range, [&](TextAttributes& a) { a.kerning = kerning; });
}
void AttributedString::setShadow(TextRange range, std::optional<TextShadow> shadow) {
    edit(range, [&](TextAttributes& a) { a.shadow = shadow; });
}
void AttributedString::setOutline(TextRange range, TextOutline outline) {
    edit(range, [&](TextAttributes& a) { a.outline = outline; });
}
void AttributedString::setLink(TextRange range, std::string link) {
    // Copied rather than moved, since the change may be applied to several runs.
    edit(range, [&](TextAttributes& a) { a.link = link; });
}

std::vector<std::pair<TextRange, std::string>> AttributedString::links() const {
    std::vector<std::pair<TextRange, std::string>> out;
    // Entries follow runs, so one link set in two fonts comes back as two neighbouring ranges with
    // the same address.
    for (const Run& run : runs_)
        if (!run.attributes.link.empty() && run.range.length > 0) out.emplace_back(run.range, run.attributes.link);
    return out;
}

AttributedString AttributedString::withFontSizesScaled(double factor) const {
    AttributedString copy = *this;
    for (Run& run : copy.runs_) run.attributes.font = run.attributes.font.withSize(run.attributes.font.pointSize() * factor);
    return copy;
}

}  // namespace graphics
