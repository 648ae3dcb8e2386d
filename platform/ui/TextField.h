#pragma once
// A one-line text input: text or placeholder, font, colour, alignment,
// views on its left (often padding) and right, return key kind and secure
// entry. A tap makes it the first responder (the keyboard shows); typed
// text goes in at the end, each change vetted by the delegate and followed
// by EditingChanged; the return key asks the delegate and then sends
// EditingDidEndOnExit. Setting text in code asks no one and sends nothing.
//
// The clear button (shown by clearButtonMode while there is text, just
// inside the right view) asks the delegate's textFieldShouldClear; when it
// agrees the text empties, EditingChanged is sent, and the field starts
// editing if it was not already.

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextFieldDelegate.h"

namespace ui {

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class ReturnKeyType { Default, Go, Next, Done, Search, Send, Join, Route, Continue };
enum class KeyboardType { Default, EmailAddress, NumberPad, DecimalPad, PhonePad, URL };

class TextField : public Control, public TextInput {
public:
    explicit TextField(foundation::Rect frame = {});
    const char* className() const override { return "TextField"; }
    std::string title() const override { return text_; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); setNeedsDisplay(); }
    graphics::Color placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(graphics::Color c) { placeholderColor_ = c; setNeedsDisplay(); }
    const graphics::Font& font() const { return font_; }
    void setFont(const graphics::Font& font) { font_ = font; setNeedsDisplay(); }
    graphics::Color textColor() const { return textColor_; }
    void setTextColor(graphics::Color c) { textColor_ = c; setNeedsDisplay(); }
    graphics::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(graphics::TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
    graphics::Color tintColor() const { return tint_; }
    void setTintColor(graphics::Color c) { tint_ = c; setNeedsDisplay(); }

    // ---- Side views (placed at the edges, vertically centred).
    const ViewPtr& leftView() const { return leftView_; }
    void setLeftView(ViewPtr view);
    TextFieldViewMode leftViewMode() const { return leftMode_; }
    void setLeftViewMode(TextFieldViewMode mode) { leftMode_ = mode; setNeedsLayout(); }
    const ViewPtr& rightView() const { return rightView_; }
    void setRightView(ViewPtr view);
    TextFieldViewMode rightViewMode() const { return rightMode_; }
    void setRightViewMode(TextFieldViewMode mode) { rightMode_ = mode; setNeedsLayout(); }
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode mode) { clearMode_ = mode; setNeedsLayout(); }
    // The clear button (hidden while it does not show).
    const std::shared_ptr<Button>& clearButton() const { return clearButton_; }
    static constexpr double clearButtonSize = 19, clearButtonGap = 6;
    // Where the text goes: the bounds less the side views and clear button shown.
    foundation::Rect textRect() const;

    // ---- Keyboard.
    ReturnKeyType returnKeyType() const { return returnKey_; }
    void setReturnKeyType(ReturnKeyType type) { returnKey_ = type; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool on) { secure_ = on; setNeedsDisplay(); }
    ViewPtr inputAccessoryView() const override { return accessory_; }
    void setInputAccessoryView(ViewPtr view) { accessory_ = std::move(view); }
    bool isEditing() const { return editing_; }

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

    // ---- Responder.
    bool canBecomeFirstResponder() const override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

protected:
    void endTracking(const Touch& touch) override;
    void layoutSubviews() override;

private:
    bool shows(TextFieldViewMode mode) const;
    bool showsClearButton() const;
    void clearTapped();
    // Replaces `range` after the delegate agreed; false when vetoed.
    bool replace(graphics::TextRange range, const std::string& replacement);
    void pressReturn();

    std::string text_, placeholder_;
    graphics::Color placeholderColor_ = graphics::Color::white(0.7);
    graphics::Font font_ = graphics::Font::systemFont(17);
    graphics::Color textColor_ = graphics::Color::black();
    graphics::TextAlignment alignment_ = graphics::TextAlignment::Left;
    graphics::Color tint_ = graphics::Color::rgba(0, 122.0 / 255, 1);
    ViewPtr leftView_, rightView_, accessory_;
    TextFieldViewMode leftMode_ = TextFieldViewMode::Never, rightMode_ = TextFieldViewMode::Never;
    TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
    std::shared_ptr<Button> clearButton_;
    ReturnKeyType returnKey_ = ReturnKeyType::Default;
    KeyboardType keyboardType_ = KeyboardType::Default;
    bool secure_ = false;
    bool editing_ = false;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace ui
