/*
 * Lays out attributed text with Pango and answers questions about the result in points and byte
 * indices. The constructor does all the work: it turns the runs into Pango attributes, sets width
 * and alignment, and stores the bounds; the queries then read the finished layout. Pango's
 * coordinates differ from the caller's by offsetX_, which is added to rectangles going out and
 * subtracted from points coming in. Measuring builds a temporary layout, and the font size search
 * repeats that for each size it tries.
 */
#include "platform/graphics/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/FontRegistry.h"

namespace graphics {

namespace {

// In Pango units this is about 1.02e9, which still fits an int.
constexpr double kMaxWidth = 1e6;

// Pango counts 1024 units to the point, so 12.5 points are 12800.
int pangoUnits(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }

foundation::Rect pointsRect(const PangoRectangle& r, double dx) {
    return {r.x / double(PANGO_SCALE) + dx, r.y / double(PANGO_SCALE), r.width / double(PANGO_SCALE),
            r.height / double(PANGO_SCALE)};
}

PangoAlignment pangoAlignment(TextAlignment a) {
    switch (a) {
        case TextAlignment::Center: return PANGO_ALIGN_CENTER;
        case TextAlignment::Right: return PANGO_ALIGN_RIGHT;
        case TextAlignment::Left: break;
    }
    return PANGO_ALIGN_LEFT;
}

// The share of the spare width that goes to the left of the text.
double alignmentFactor(TextAlignment a) {
    return a == TextAlignment::Center ? 0.5 : a == TextAlignment::Right ? 1.0 : 0.0;
}

// Indices are bytes into the UTF-8 text, with the end exclusive. The list takes ownership of the
// attribute.
void insert(PangoAttrList* list, PangoAttribute* attribute, const TextRange& range) {
    attribute->start_index = static_cast<guint>(range.location);
    attribute->end_index = static_cast<guint>(range.end());
    pango_attr_list_insert(list, attribute);
}

// The caller owns the returned list and must unref it.
PangoAttrList* attributesOf(const AttributedString& text) {
    PangoAttrList* list = pango_attr_list_new();
    // Words broken across lines are not hyphenated.
    insert(list, pango_attr_insert_hyphens_new(FALSE), text.fullRange());
    // Neighbouring runs need different values, or Pango could merge them. Wrapping from 65535 to 0
    // still keeps neighbours apart.
    guint16 runIndex = 0;
    for (const AttributedString::Run& run : text.runs()) {
        if (run.range.length == 0) continue;
        PangoFontDescription* description = run.attributes.font.createPangoDescription();
        insert(list, pango_attr_font_desc_new(description), run.range);
        // The font attribute holds its own copy, so the description can go.
        pango_font_description_free(description);
        if (run.attributes.kerning != 0)
            insert(list, pango_attr_letter_spacing_new(pangoUnits(run.attributes.kerning)), run.range);
        // Colours are drawn from the runs themselves; this marker only makes
        // Pango end its glyph runs where ours end, so every glyph run has one
        // set of attributes.
        insert(list, pango_attr_foreground_new(runIndex++, 0, 0), run.range);
    }
    return list;
}

// The widest positive letter spacing of the text's runs.
double trailingSpacing(const AttributedString& text) {
    // Starting at 0 means tightened text does not narrow the break width.
    double spacing = 0;
    for (const AttributedString::Run& run : text.runs())
        if (std::isfinite(run.attributes.kerning)) spacing = std::max(spacing, double(run.attributes.kerning));
    return spacing;
}

}  // namespace

// A width that is zero, negative or not finite becomes 0, which means no box: lines break only
// where the text does, and no alignment offset is applied.
TextLayout::TextLayout(const AttributedString& text, double width)
    : text_(text), width_(std::isfinite(width) ? std::clamp(width, 0.0, kMaxWidth) : 0) {
    PangoContext* context = FontRegistry::shared().createPangoContext();
    layout_ = pango_layout_new(context);
    // The layout keeps its own reference to the context.
    g_object_unref(context);

    const ParagraphStyle& paragraph = text_.paragraphStyle();
    pango_layout_set_auto_dir(layout_, FALSE);  // left means left, whatever the script
    pango_layout_set_alignment(layout_, pangoAlignment(paragraph.alignment));
    pango_layout_set_spacing(layout_, pangoUnits(std::isfinite(paragraph.lineSpacing) ? paragraph.lineSpacing : 0));
    bool wraps = paragraph.wraps && width_ > 0;
    if (wraps) {
        // Pango's line breaking counts the letter spacing after a line's
        // last character, which its extents (our sizes) leave out; the
        // break width takes it in, so a text laid out at its own measured
        // width keeps its lines.
        pango_layout_set_width(layout_, pangoUnits(width_ + trailingSpacing(text_)));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }
    // The layout's base font gives an empty text its line height, since no attribute covers a
    // character there. front() needs at least one run even then.
    PangoFontDescription* base = text_.runs().front().attributes.font.createPangoDescription();
    pango_layout_set_font_description(layout_, base);
    pango_font_description_free(base);
    pango_layout_set_text(layout_, text_.text().data(), static_cast<int>(text_.length()));
    PangoAttrList* attributes = attributesOf(text_);
    pango_layout_set_attributes(layout_, attributes);
    pango_attr_list_unref(attributes);

    PangoRectangle ink, logical;
    pango_layout_get_extents(layout_, &ink, &logical);
    // Without a Pango width, lines are aligned only against the longest one, so the whole block is
    // moved into the box here. With a box of 200 and text 80 wide, centring shifts it by 60 and
    // right alignment by 120; text wider than the box gets a negative shift when centred or
    // right-aligned.
    if (!wraps && width_ > 0)
        offsetX_ = (width_ - logical.width / double(PANGO_SCALE)) * alignmentFactor(paragraph.alignment) -
                   logical.x / double(PANGO_SCALE);
    bounds_ = pointsRect(logical, offsetX_);
    ink_ = pointsRect(ink, offsetX_);
}

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

int TextLayout::lineCount() const { return pango_layout_get_line_count(layout_); }

// A line out of range gives the text's length, so the start of line + 1 serves as the end of a
// line, the last one included.
size_t TextLayout::lineStart(int line) const {
    if (line < 0 || line >= lineCount()) return text_.length();
    PangoLayoutLine* at = pango_layout_get_line_readonly(layout_, line);
    return at ? std::min(static_cast<size_t>(at->start_index), text_.length()) : text_.length();
}

// A point outside the text gives the nearest position. The trailing part is dropped, so a point on
// the right half of a character still gives that character's own start.
size_t TextLayout::indexAt(foundation::Point point) const {
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout_, pangoUnits(point.x - offsetX_), pangoUnits(point.y), &index, &trailing);
    return std::min(static_cast<size_t>(std::max(index, 0)), text_.length());
}

std::optional<std::string> TextLayout::linkAt(foundation::Point point) const {
    // Only a point on the text itself hits a link, not the space beside a line.
    if (!(point.x >= bounds_.minX() && point.x < bounds_.maxX() && point.y >= bounds_.minY() && point.y < bounds_.maxY()))
        return std::nullopt;
    PangoRectangle extents;
    size_t index = indexAt(point);
    // indexAt also answers for the empty space beside a short line, so the point is checked
    // against the character's own box. Its width is negative in right-to-left text: left 50 and
    // width -8 cover 42 to 50, hence the min and max.
    pango_layout_index_to_pos(layout_, static_cast<int>(index), &extents);
    double left = extents.x / double(PANGO_SCALE) + offsetX_, width = extents.width / double(PANGO_SCALE);
    if (point.x < std::min(left, left + width) || point.x >= std::max(left, left + width)) return std::nullopt;
    const std::string& link = text_.attributesAt(index).link;
    if (link.empty() || index >= text_.length()) return std::nullopt;
    return link;
}

// An index past the end gives the caret after the last character. The strong cursor is used, and
// its width is dropped to leave a bare line.
foundation::Rect TextLayout::caretRect(size_t index) const {
    PangoRectangle strong;
    pango_layout_get_cursor_pos(layout_, static_cast<int>(std::min(index, text_.length())), &strong, nullptr);
    foundation::Rect r = pointsRect(strong, offsetX_);
    r.size.width = 0;
    return r;
}

// Only the box's width matters here; comparing heights is left to the caller.
foundation::Size TextLayout::measure(const AttributedString& text, foundation::Size box) {
    return TextLayout(text, box.width).size();
}

// Binary search for the largest size whose layout fits the box, relying on larger type needing
// more room. The size is that of the first run and the others scale along: with a base of 12,
// trying 18 scales all by 1.5. When even minSize does not fit, it is returned anyway.
double TextLayout::fittingFontSize(const AttributedString& text, foundation::Size box, double minSize,
                                   double maxSize) {
    double base = text.runs().front().attributes.font.pointSize();
    if (!(base > 0) || !std::isfinite(base)) base = 1;
    auto fits = [&](double size) {
        foundation::Size needed = measure(text.withFontSizesScaled(size / base), box);
        return needed.width <= box.width && needed.height <= box.height;
    };
    // The negated comparisons also catch NaN. A maximum below the minimum is raised to it.
    if (!(minSize > 0)) minSize = 1;
    if (!(maxSize >= minSize)) maxSize = minSize;
    if (!fits(minSize)) return minSize;
    if (fits(maxSize)) return maxSize;
    double lo = minSize, hi = maxSize;
    // lo fits and hi does not, throughout, so the result is a size that was tried and fits. A
    // range of 64 points takes 13 halvings.
    while (hi - lo > 0.01) {
        double mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace graphics
