/*
 * Holds attributed text with a byte-offset selection, edits it there and, when not editable,
 * follows tapped links. User edits go through replace(), which asks the delegate and leaves the
 * caret after the new text. The typing_ attributes style the next insertion and are read again
 * from the text when the selection moves. Hit testing and drawing build their own layouts at the
 * width of textRect(), so both must keep using that rectangle for taps and caret to match the
 * drawn text.
 */
#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Utf8.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/system/Application.h"
#include "platform/ui/TextEditing.h"

namespace ui {

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::AttributedString;
using graphics::TextRange;

TextView::TextView(Rect frame) : View(frame), typing_(graphics::Font::systemFont(17)) {
    // Built from typing_ so that even the empty text has a font.
    text_ = AttributedString(std::string(), typing_);
}

void TextView::setText(const std::string& text) {
    setAttributedText(AttributedString(text, typing_, text_.paragraphStyle()));
}

void TextView::setAttributedText(const AttributedString& text) {
    text_ = text;
    // The caret goes to the end. This path does not call selectionMoved(), so the delegate hears
    // nothing of it.
    selection_ = {text_.length(), 0};
    // Typing continues in the style of the last byte; the test for empty text keeps length() - 1
    // from wrapping.
    typing_ = text_.attributesAt(text_.length() > 0 ? text_.length() - 1 : 0);
    setNeedsDisplay();
}

void TextView::setFont(const graphics::Font& font) {
    text_.setFont(text_.fullRange(), font);
    // The typing attributes change with the text, otherwise the next typed character would return
    // to the old font.
    typing_.font = font;
    setNeedsDisplay();
}

void TextView::setTextColor(graphics::Color color) {
    text_.setColor(text_.fullRange(), color);
    typing_.color = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(graphics::TextAlignment alignment) {
    // Starts from the current style so that its other settings survive.
    auto style = text_.paragraphStyle();
    style.alignment = alignment;
    text_.setParagraphStyle(style);
    setNeedsDisplay();
}

void TextView::setSelectedRange(TextRange range) {
    // Kept on character boundaries inside the text.
    auto starts = textedit::characterStarts(text_.text());
    // Finds the last character start at or before i. "aé" has starts 0, 1, 3, so offset 2, inside
    // the é, snaps back to 1. The list ends with the text's length, so a caret at the very end
    // stays there.
    auto snap = [&](size_t i) { return *std::prev(std::upper_bound(starts.begin(), starts.end(), std::min(i, text_.length()))); };
    size_t a = snap(range.location), b = snap(range.location + range.length);
    selection_ = {a, b - a};
    selectionMoved();
}

void TextView::selectionMoved() {
    // Typing takes on the style of the character before the caret, or of the first one when the
    // caret is at 0. Empty text has no character to read, so typing_ is left as it was.
    if (text_.length() > 0) typing_ = text_.attributesAt(textedit::previousCharacterStart(text_.text(), selection_.location));
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidChangeSelection(*this);
}

Rect TextView::textRect() const {
    Rect b = bounds();
    return {b.minX() + inset_.left, b.minY() + inset_.top, std::max(0.0, b.width() - inset_.left - inset_.right),
            std::max(0.0, b.height() - inset_.top - inset_.bottom)};
}

size_t TextView::indexAt(Point point) const {
    Rect r = textRect();
    graphics::TextLayout layout(text_, r.width());
    // The layout has its origin at the corner of the text area, so the insets are taken off the
    // point first.
    return layout.indexAt({point.x - r.minX(), point.y - r.minY()});
}

std::optional<TextLink> TextView::linkAt(Point point) const {
    Rect r = textRect();
    graphics::TextLayout layout(text_, r.width());
    Point local{point.x - r.minX(), point.y - r.minY()};
    auto url = layout.linkAt(local);
    if (!url) return std::nullopt;
    // The layout gives only the address at the point; the index tells which of several ranges with
    // that address was hit.
    size_t index = layout.indexAt(local);
    // The run of neighbouring link ranges with this address that holds the index.
    auto links = text_.links();
    for (size_t i = 0; i < links.size(); ++i) {
        if (links[i].second != *url || index < links[i].first.location || index >= links[i].first.end()) continue;
        // One link may be split into several ranges, so touching neighbours with the same address
        // are joined. Ranges at 4 to 7 and 7 to 12 come back as location 4, length 8.
        size_t first = i, last = i;
        while (first > 0 && links[first - 1].second == *url && links[first - 1].first.end() == links[first].first.location) --first;
        while (last + 1 < links.size() && links[last + 1].second == *url && links[last].first.end() == links[last + 1].first.location)
            ++last;
        size_t from = links[first].first.location, to = links[last].first.end();
        return TextLink{{from, to - from}, *url};
    }
    return std::nullopt;
}

Size TextView::sizeThatFits(Size size) const {
    // A width of zero or less means the current width of the view.
    double width = size.width > 0 ? size.width : bounds().width();
    double inner = std::max(0.0, width - inset_.left - inset_.right);
    Size s = graphics::TextLayout::measure(text_, {inner, 1e6});
    // Rounded up so that the last line is not cut by a fraction: text 20.3 high with insets of 8
    // above and below gives 37.
    return {width, std::ceil(s.height + inset_.top + inset_.bottom)};
}

// ---- Editing

bool TextView::canBecomeFirstResponder() const {
    if (!editable_) return false;
    if (isFirstResponder()) return true;
    auto d = delegate();
    return !d || d->textViewShouldBeginEditing(const_cast<TextView&>(*this));
}

void TextView::touchesBegan(const TouchSet& touches, const Event&) {
    pressedLink_.reset();
    // Links respond only when the view is not editable; in an editable one a tap places the caret.
    if (!touches.empty() && !editable_) pressedLink_ = linkAt(touches.front()->locationIn(this));
}

void TextView::touchesCancelled(const TouchSet&, const Event&) { pressedLink_.reset(); }

void TextView::touchesEnded(const TouchSet& touches, const Event&) {
    auto pressed = std::move(pressedLink_);
    // Moving from an optional leaves it engaged, so it has to be reset as well. The local copy
    // keeps the link alive through the call to interactWith().
    pressedLink_.reset();
    if (touches.empty()) return;
    Point p = touches.front()->locationIn(this);
    if (!bounds().contains(p)) return;
    if (!editable_) {
        // The finger must lift on the same link it pressed; sliding to another one does nothing.
        if (pressed && linkAt(p) == pressed) interactWith(*pressed);
        return;
    }
    if (!isFirstResponder() && !becomeFirstResponder()) return;
    // Looked up after the view became first responder, because the delegate's begin handler may
    // have changed the text.
    size_t index = indexAt(p);
    setSelectedRange({index, 0});
}

void TextView::didBecomeFirstResponder() {
    Keyboard::shared().inputBegan(*this);
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder() {
    Keyboard::shared().inputEnded(*this);
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
}

bool TextView::replace(TextRange range, const std::string& text) {
    // The delegate is asked first, while the range still describes the current text.
    if (auto d = delegate(); d && !d->shouldChangeTextInRange(*this, range, text)) return false;
    if (range.end() > text_.length()) return false;  // the delegate changed the text meanwhile
    text_ = textedit::replacing(text_, range, AttributedString(text, typing_, text_.paragraphStyle()));
    // The caret position is counted in bytes, hence text.size(); a deletion puts it at the start
    // of the range.
    selection_ = {range.location + text.size(), 0};
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidChange(*this);
    return true;
}

void TextView::insertText(const std::string& text) {
    if (!isFirstResponder() || !editable_ || text.empty() || !foundation::isValidUtf8(text)) return;
    // Saved because delegate calls inside replace() may set text or selection, and both overwrite
    // typing_.
    graphics::TextAttributes typing = typing_;
    if (replace(selection_, text)) typing_ = typing;  // typing goes on in the same attributes
}

void TextView::deleteBackward() {
    if (!isFirstResponder() || !editable_) return;
    TextRange range = selection_;
    if (range.length == 0) {
        if (range.location == 0) return;
        // With no selection the character before the caret goes: in "aé" with the caret at 3, the
        // range is location 1, length 2.
        size_t from = textedit::previousCharacterStart(text_.text(), range.location);
        range = {from, range.location - from};
    }
    // replace() sets the selection without announcing it, so typing_ and the delegate are brought
    // up to date here.
    if (replace(range, "")) selectionMoved();
}

void TextView::interactWith(const TextLink& link) {
    // This needs the view to be owned by a shared_ptr; shared_from_this() throws otherwise.
    auto self = std::static_pointer_cast<TextView>(shared_from_this());  // the delegate may drop the view
    if (auto d = delegate(); d && !d->shouldInteractWithURL(*this, link.url, link.range)) return;
    sys::Application::shared().openURL(link.url);
}

// ---- Drawing

graphics::AttributedString TextView::drawnText() const {
    auto links = text_.links();
    if (links.empty()) return text_;
    // Links are coloured on a copy, so the colours stored in text_ stay as they were set.
    AttributedString shown = text_;
    graphics::Color color = linkTextColor();
    for (const auto& [range, url] : links) shown.setColor(range, color);
    return shown;
}

void TextView::draw(graphics::Context& context, const Rect&) {
    Rect r = textRect();
    graphics::TextLayout layout(drawnText(), r.width());
    context.save();
    // Clipped to the bounds, not to the text area, so text taller than that area may run into the
    // insets.
    context.clipToRect(bounds());
    graphics::TextRenderer::draw(context, layout, r.origin);
    // The caret stands for an empty selection, so none is drawn while a range is selected.
    if (isFirstResponder() && selection_.length == 0) {
        Rect caret = layout.caretRect(selection_.location);
        context.setFillColor(tint_);
        context.fillRect({r.minX() + caret.minX(), r.minY() + caret.minY(), 2, caret.height()});
    }
    context.restore();
}

}  // namespace ui
