#pragma once
// Text with attributes over ranges, and one paragraph style for the whole.
//
// Text is UTF-8 (invalid sequences are replaced by U+FFFD when the text is
// set). Ranges are byte ranges into it; a range is clamped to the text and
// widened to whole characters. The runs always cover the text in order, and
// neighbouring runs differ; an empty text keeps one empty run that carries
// its attributes (an empty text still measures one line high).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/TextAttributes.h"

namespace graphics {

struct TextRange {
    size_t location = 0;
    size_t length = 0;
    size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
    };

    AttributedString() : AttributedString(std::string()) {}
    explicit AttributedString(std::string text, TextAttributes attributes = {}, ParagraphStyle paragraph = {});

    const std::string& text() const { return text_; }
    size_t length() const { return text_.size(); }
    const std::vector<Run>& runs() const { return runs_; }
    const ParagraphStyle& paragraphStyle() const { return paragraph_; }
    void setParagraphStyle(const ParagraphStyle& style) { paragraph_ = style; }
    TextRange fullRange() const { return {0, text_.size()}; }

    // The attributes of the character at a byte index (the last run's past the end).
    const TextAttributes& attributesAt(size_t index) const;
    // The first occurrence of `needle`, if any.
    std::optional<TextRange> find(std::string_view needle) const;

    // Appends text with its own attributes.
    void append(std::string_view text, const TextAttributes& attributes);
    // Edits the attributes of every character in a range.
    void edit(TextRange range, const std::function<void(TextAttributes&)>& change);
    void setAttributes(TextRange range, const TextAttributes& attributes);
    void setFont(TextRange range, const Font& font);
    void setColor(TextRange range, Color color);
    void setKerning(TextRange range, double kerning);
    void setShadow(TextRange range, std::optional<TextShadow> shadow);
    void setOutline(TextRange range, TextOutline outline);
    void setLink(TextRange range, std::string link);

    // The ranges carrying a link, with their addresses.
    std::vector<std::pair<TextRange, std::string>> links() const;

    // A copy with every font size multiplied by `factor`.
    AttributedString withFontSizesScaled(double factor) const;

private:
    TextRange clamped(TextRange range) const;
    void splitAt(size_t index);
    void merge();

    std::string text_;
    std::vector<Run> runs_;
    ParagraphStyle paragraph_;
};

}  // namespace graphics
