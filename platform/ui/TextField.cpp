/*
 * Keeps one line of text that is typed and deleted at its end, and draws it with a caret. Typing
 * and deleting both pass through replace(), where the delegate can refuse, while setText() and the
 * clear button write text_ directly. The editing_ flag follows first responder changes and,
 * together with the view modes, decides which side views and clear button show and so how much
 * room textRect() leaves. layoutSubviews() brings frames and hidden flags up to date, which is why
 * changes to the text, the editing state or a mode must request layout.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/Utf8.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/ui/TextEditing.h"

namespace ui {

using foundation::Rect;
using graphics::AttributedString;

namespace {

constexpr const char* kBullet = "\xE2\x80\xA2";

size_t characterCount(const std::string& s) {
    size_t n = 0;
    // Counts the bytes that begin a character, so "é" is two bytes but counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// A grey disc with a white cross.
graphics::ImagePtr clearGlyph() {
    // Drawn on the first call and then shared by all fields.
    static graphics::ImagePtr glyph = [] {
        constexpr double d = TextField::clearButtonSize;
        auto ctx = graphics::Context::create({d, d}, 2);
        ctx->setFillColor(graphics::Color::white(0.7));
        ctx->fillEllipse({0, 0, d, d});
        ctx->setStrokeColor(graphics::Color::white(1));
        ctx->setLineWidth(1.6);
        ctx->strokeLine({d * 0.32, d * 0.32}, {d * 0.68, d * 0.68});
        ctx->strokeLine({d * 0.68, d * 0.32}, {d * 0.32, d * 0.68});
        return ctx->image();
    }();
    return glyph;
}

}  // namespace

TextField::TextField(Rect frame) : Control(frame) {
    clearButton_ = std::make_shared<Button>(Rect{0, 0, clearButtonSize, clearButtonSize});
    clearButton_->setImage(clearGlyph());
    clearButton_->setAccessibilityLabel("Clear text");
    clearButton_->setHidden(true);
    // The field is looked up through the button's superview instead of being captured.
    // clearButton() hands out shared ownership, so the button may outlive the field, and a
    // captured pointer would then dangle.
    clearButton_->addTarget(TouchUpInside, [](Control& sender, ControlEvent) {
        if (auto* field = dynamic_cast<TextField*>(sender.superview())) field->clearTapped();
    });
    addSubview(clearButton_);
}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
    // Whether the clear button shows depends on the text being empty, so new text needs layout as
    // well as drawing.
    setNeedsLayout();
}

bool TextField::showsClearButton() const { return !text_.empty() && shows(clearMode_); }

void TextField::clearTapped() {
    if (!isEnabled()) return;
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return;
    // The result is not checked: the text is cleared even if the field may not start editing.
    // shouldChangeCharactersInRange is not asked on this path, only textFieldShouldClear.
    if (!isFirstResponder()) becomeFirstResponder();
    text_.clear();
    setNeedsDisplay();
    setNeedsLayout();
    sendActions(EditingChanged);
}

void TextField::setLeftView(ViewPtr view) {
    // The old view leaves the tree first, otherwise it would stay on screen beside the new one.
    // Passing null just removes it.
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    setNeedsLayout();
}

void TextField::setRightView(ViewPtr view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    setNeedsLayout();
}

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
        case TextFieldViewMode::Always: return true;
    }
    // Reached only for a value outside the enum.
    return false;
}

void TextField::layoutSubviews() {
    Rect b = bounds();
    if (leftView_) {
        Rect f = leftView_->frame();
        // Only the position is set; the view keeps the size its owner gave it.
        leftView_->setFrame({b.minX(), b.midY() - f.height() / 2, f.width(), f.height()});
        leftView_->setHidden(!shows(leftMode_));
    }
    if (rightView_) {
        Rect f = rightView_->frame();
        rightView_->setFrame({b.maxX() - f.width(), b.midY() - f.height() / 2, f.width(), f.height()});
        rightView_->setHidden(!shows(rightMode_));
    }
    // A hidden right view takes no room, so the clear button moves out to the edge. In bounds 200
    // wide with a 30 wide right view showing, the button starts at 200 - 30 - 6 - 19 = 145.
    double right = rightView_ && shows(rightMode_) ? rightView_->frame().width() : 0;
    clearButton_->setFrame({b.maxX() - right - clearButtonGap - clearButtonSize, b.midY() - clearButtonSize / 2,
                            clearButtonSize, clearButtonSize});
    clearButton_->setHidden(!showsClearButton());
}

Rect TextField::textRect() const {
    Rect b = bounds();
    double left = leftView_ && shows(leftMode_) ? leftView_->frame().width() : 0;
    double right = rightView_ && shows(rightMode_) ? rightView_->frame().width() : 0;
    // The button has a gap on both sides: 19 + 2 * 6 = 31, which leaves 169 of a 200 wide field
    // without side views.
    if (showsClearButton()) right += clearButtonSize + 2 * clearButtonGap;
    return {b.minX() + left, b.minY(), std::max(0.0, b.width() - left - right), b.height()};
}

// ---- Editing

bool TextField::canBecomeFirstResponder() const {
    if (!isEnabled()) return false;
    // A field that is already editing does not ask the delegate again.
    if (isFirstResponder()) return true;
    auto d = delegate();
    return !d || d->textFieldShouldBeginEditing(const_cast<TextField&>(*this));
}

void TextField::endTracking(const Touch&) {
    if (isTouchInside() && !isFirstResponder()) becomeFirstResponder();
}

void TextField::didBecomeFirstResponder() {
    // Set before anything is notified, so the keyboard, action targets and delegate all find
    // isEditing() true.
    editing_ = true;
    setNeedsLayout();
    setNeedsDisplay();
    Keyboard::shared().inputBegan(*this);
    sendActions(EditingDidBegin);
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
}

void TextField::didResignFirstResponder() {
    // Cleared before the notices for the same reason; handlers see a field that has stopped
    // editing.
    editing_ = false;
    setNeedsLayout();
    setNeedsDisplay();
    Keyboard::shared().inputEnded(*this);
    sendActions(EditingDidEnd);
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
}

bool TextField::replace(graphics::TextRange range, const std::string& replacement) {
    // The delegate is asked while text_ is still the old text, which is what the range refers to.
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    if (range.end() > text_.size()) return false;  // the delegate changed the text meanwhile
    text_.replace(range.location, range.length, replacement);
    setNeedsDisplay();
    setNeedsLayout();
    sendActions(EditingChanged);
    return true;
}

void TextField::insertText(const std::string& typed) {
    // Text that is not valid UTF-8 is dropped whole, since deletion and the bullet count rely on
    // character boundaries.
    if (!editing_ || !foundation::isValidUtf8(typed)) return;
    const std::string& text = typed;
    size_t start = 0;
    // The bound includes size() because a trailing line break leaves start there; the empty piece
    // is then skipped and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Each piece is vetted by itself, and a veto does not stop the pieces after it. "ab\ncd"
        // inserts "ab", presses return, then inserts "cd".
        if (!piece.empty()) replace({text_.size(), 0}, piece);
        if (end == std::string::npos) break;
        pressReturn();
        // The return handlers may have ended editing, in which case the rest of the text is
        // dropped.
        if (!editing_) break;
        start = end + 1;
    }
}

void TextField::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    // Steps back over a whole character, so deleting "é" removes both of its bytes.
    size_t from = textedit::previousCharacterStart(text_, text_.size());
    replace({from, text_.size() - from}, "");
}

void TextField::pressReturn() {
    auto d = delegate();
    // Without a delegate the return key counts as accepted.
    if (d && !d->textFieldShouldReturn(*this)) return;
    sendActions(EditingDidEndOnExit | PrimaryActionTriggered);
}

// ---- Drawing

void TextField::draw(graphics::Context& context, const Rect&) {
    Rect r = textRect();
    bool placeholder = text_.empty();
    std::string shown = placeholder ? placeholder_ : text_;
    if (!placeholder && secure_) {
        shown.clear();
        // One bullet for each character, not for each byte, so the masked length matches what was
        // typed.
        for (size_t i = characterCount(text_); i > 0; --i) shown += kBullet;
    }
    graphics::ParagraphStyle style;
    style.alignment = alignment_;
    // Without wrapping, long text stays on one line and the clip below cuts it at the edge of the
    // text area.
    style.wraps = false;
    AttributedString text(shown, graphics::TextAttributes(font_, placeholder ? placeholderColor_ : textColor_), style);
    graphics::TextLayout layout(text, r.width());
    double top = r.midY() - layout.size().height / 2;
    context.save();
    context.clipToRect(r);
    graphics::TextRenderer::draw(context, layout, {r.minX(), top});
    if (editing_) {
        // The caret after the text (before the placeholder, which it replaces).
        Rect caret = layout.caretRect(placeholder ? 0 : text.length());
        context.setFillColor(tint_);
        context.fillRect({r.minX() + caret.minX(), top + caret.minY(), 2, caret.height()});
    }
    context.restore();
}

}  // namespace ui
