/*
 * Turns the label's settings into one attributed string cut to fit a width, and uses that same
 * string for measuring and drawing. fullText builds the uncut text, displayedText shrinks or
 * shortens it until the layout fits, and sizeThatFits and draw both start from the result. That
 * result is cached under its width alone, so a setter that alters the text or its look has to go
 * through changed().
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/ui/TextEditing.h"

namespace ui {

using foundation::Rect;
using foundation::Size;
using graphics::AttributedString;
using graphics::TextLayout;
using graphics::TextRange;

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";

// The text's head (first `headChars` characters), an ellipsis when asked,
// and its tail (last `tailChars` characters).
AttributedString cut(const AttributedString& text, const std::vector<size_t>& starts, size_t headChars,
                     size_t tailChars, bool ellipsis) {
    // `starts` is read as one offset per character plus a closing one for the end of the text, so
    // a tail of 0 characters begins at the end and adds nothing.
    size_t chars = starts.size() - 1;
    AttributedString out(std::string(), text.runs().front().attributes, text.paragraphStyle());
    size_t headEnd = starts[std::min(headChars, chars)];
    textedit::appendPart(out, text, {0, headEnd});
    if (ellipsis) {
        // The ellipsis takes the look of the last character kept in the head, or of the text's
        // start when no head is kept.
        size_t at = headEnd > 0 ? headEnd - 1 : 0;
        out.append(kEllipsis, text.attributesAt(at));
    }
    size_t tailStart = starts[chars - std::min(tailChars, chars)];
    textedit::appendPart(out, text, {tailStart, text.length() - tailStart});
    return out;
}

}  // namespace

Label::Label(Rect frame) : View(frame) {}

std::string Label::text() const { return attributed_ ? attributed_->text() : text_; }

void Label::setText(std::string text) {
    attributed_.reset();
    text_ = std::move(text);
    changed();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributed_ = std::move(text);
    // Without this, dropping the attributed text would bring back an older plain one.
    if (!attributed_) text_.clear();
    changed();
}

void Label::setFont(const graphics::Font& font) {
    font_ = font;
    // Both places are updated: the stored font serves plain text set later, while the attributed
    // text carries its own.
    if (attributed_) attributed_->setFont(attributed_->fullRange(), font);
    changed();
}

void Label::setTextColor(graphics::Color color) {
    color_ = color;
    if (attributed_) attributed_->setColor(attributed_->fullRange(), color);
    changed();
}

void Label::setTextAlignment(graphics::TextAlignment alignment) {
    alignment_ = alignment;
    if (attributed_) {
        auto style = attributed_->paragraphStyle();
        style.alignment = alignment;
        attributed_->setParagraphStyle(style);
    }
    changed();
}

void Label::setTextShadow(std::optional<graphics::TextShadow> shadow) {
    shadow_ = shadow;
    if (attributed_) attributed_->setShadow(attributed_->fullRange(), shadow);
    changed();
}

void Label::setNumberOfLines(int lines) {
    numberOfLines_ = std::max(lines, 0);
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool on) {
    adjustsFontSize_ = on;
    changed();
}

void Label::setMinimumScaleFactor(double factor) {
    minimumScale_ = std::clamp(factor, 0.0, 1.0);
    changed();
}

bool Label::clipsSingleLine() const {
    return numberOfLines_ == 1 && (lineBreakMode_ == LineBreakMode::Clipping ||
                                   lineBreakMode_ == LineBreakMode::WordWrapping ||
                                   lineBreakMode_ == LineBreakMode::CharWrapping);
}

void Label::changed() {
    cache_.reset();
    setNeedsDisplay();
}

AttributedString Label::fullText() const {
    AttributedString text = attributed_ ? *attributed_ : [&] {
        graphics::TextAttributes attributes(font_, color_);
        attributes.shadow = shadow_;
        graphics::ParagraphStyle style;
        style.alignment = alignment_;
        return AttributedString(text_, attributes, style);
    }();
    auto style = text.paragraphStyle();
    // A one-line text is laid out unwrapped, so its full width can be held against the limit.
    style.wraps = numberOfLines_ != 1;
    text.setParagraphStyle(style);
    return text;
}

AttributedString Label::displayedText(double width) const {
    if (cache_ && cache_->first == width) return cache_->second;
    AttributedString text = fullText();
    double limit = width > 0 ? width : 0;
    auto fits = [&](const AttributedString& candidate) {
        TextLayout layout(candidate, limit);
        if (numberOfLines_ == 1) return limit <= 0 || layout.size().width <= limit;
        return numberOfLines_ == 0 || layout.lineCount() <= numberOfLines_;
    };
    // One ratio scales all runs, based on the first run's size: if 17 points must become 12.75,
    // every font is scaled by 0.75. A minimum scale of 0 stands for a floor of 0.5, and text still
    // too wide after shrinking goes on to the cut below.
    if (numberOfLines_ == 1 && adjustsFontSize_ && limit > 0 && !fits(text)) {
        double base = text.runs().front().attributes.font.pointSize();
        double smallest = base * (minimumScale_ > 0 ? minimumScale_ : 0.5);
        double size = TextLayout::fittingFontSize(text, {limit, 1e6}, smallest, base);
        text = text.withFontSizesScaled(size / base);
    }
    if (numberOfLines_ != 0 && limit > 0 && !fits(text) && !clipsSingleLine()) {
        auto starts = textedit::characterStarts(text.text());
        size_t chars = starts.size() - 1;
        bool ellipsis = lineBreakMode_ == LineBreakMode::TruncatingTail ||
                        lineBreakMode_ == LineBreakMode::TruncatingHead ||
                        lineBreakMode_ == LineBreakMode::TruncatingMiddle;
        // The most characters kept that still fit (at least none).
        auto make = [&](size_t kept) {
            if (numberOfLines_ == 1 && lineBreakMode_ == LineBreakMode::TruncatingHead)
                return cut(text, starts, 0, kept, true);
            // An odd count favours the head: 5 kept characters become 3 at the head and 2 at the
            // tail.
            if (numberOfLines_ == 1 && lineBreakMode_ == LineBreakMode::TruncatingMiddle)
                return cut(text, starts, (kept + 1) / 2, kept / 2, true);
            // With several lines, the head and middle modes also end up here and lose the end of
            // the text.
            return cut(text, starts, kept, 0, ellipsis);
        };
        // With 10 characters of which 6 fit, mid goes 5, 8, 6, 7 and lo ends at 6. Rounding mid up
        // matters: with lo 0 and hi 1, rounding down would try 0 for ever. If no count fits, lo
        // stays 0 and that cut is used even though it is too big.
        size_t lo = 0, hi = chars;
        while (lo < hi) {
            size_t mid = (lo + hi + 1) / 2;
            if (fits(make(mid))) lo = mid; else hi = mid - 1;
        }
        text = make(lo);
    }
    cache_.emplace(width, text);
    return text;
}

Size Label::sizeThatFits(Size size) const {
    double width = size.width > 0 ? size.width : 0;
    AttributedString text = displayedText(width);
    Size needed = TextLayout(text, numberOfLines_ == 1 ? 0 : width).size();
    Size rounded{std::ceil(needed.width), std::ceil(needed.height)};
    // A clipped line may run wider than the view, so the label asks for no more than the offered
    // width, rounded up.
    if (width > 0) rounded.width = std::min(rounded.width, std::ceil(width));
    return rounded;
}

void Label::draw(graphics::Context& context, const Rect&) {
    Rect b = bounds();
    AttributedString text = displayedText(b.width());
    graphics::TextDrawOptions options;
    options.centreVertically = true;
    context.save();
    if (clipsSingleLine()) context.clipToRect(b);
    graphics::TextRenderer::draw(context, text, b, options);
    context.restore();
}

}  // namespace ui
