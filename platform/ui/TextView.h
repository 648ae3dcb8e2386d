#pragma once
// A multi-line editable text with attributes. Typed text replaces the
// selection and takes the typing attributes, which follow the character
// before the caret whenever the selection moves. Every edit by typing is
// vetted by the delegate (shouldChangeTextInRange) and announced
// (textViewDidChange); setting the text in code asks and tells no one.
// A tap makes it the first responder with the caret at the tapped
// character; its input accessory bar rides on the keyboard meanwhile.
//
// Links: ranges of the attributed text that carry a link are drawn in the
// link text colour (the tint colour unless set). When the text view is not
// editable, a tap that starts and ends on the same link asks the delegate
// (shouldInteractWithURL, yes by default) and, on yes, hands the address
// to the system layer to open (sys::Application::openURL).

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/View.h"

namespace ui {

// A link in a text: its byte range and its address.
struct TextLink {
    graphics::TextRange range;
    std::string url;
    bool operator==(const TextLink&) const = default;
};

class TextView : public View, public TextInput {
public:
    explicit TextView(foundation::Rect frame = {});
    const char* className() const override { return "TextView"; }
    std::string title() const override { return text_.text(); }

    const std::string& text() const { return text_.text(); }
    // Plain text in the font and colour of the typing attributes.
    void setText(const std::string& text);
    const graphics::AttributedString& attributedText() const { return text_; }
    void setAttributedText(const graphics::AttributedString& text);
    // Whole-text changes that also become the typing attributes.
    void setFont(const graphics::Font& font);
    void setTextColor(graphics::Color color);
    void setTextAlignment(graphics::TextAlignment alignment);

    const graphics::TextAttributes& typingAttributes() const { return typing_; }
    void setTypingAttributes(const graphics::TextAttributes& attributes) { typing_ = attributes; }
    // Byte range of the selection (length 0: a caret).
    graphics::TextRange selectedRange() const { return selection_; }
    void setSelectedRange(graphics::TextRange range);

    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    foundation::EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(foundation::EdgeInsets inset) { inset_ = inset; setNeedsDisplay(); }
    graphics::Color tintColor() const { return tint_; }
    void setTintColor(graphics::Color c) { tint_ = c; setNeedsDisplay(); }
    graphics::Color linkTextColor() const { return linkColor_.value_or(tint_); }
    void setLinkTextColor(std::optional<graphics::Color> color) { linkColor_ = color; setNeedsDisplay(); }
    ViewPtr inputAccessoryView() const override { return accessory_; }
    void setInputAccessoryView(ViewPtr view) { accessory_ = std::move(view); }

    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

    // The byte index of the character under a point (bounds coordinates).
    size_t indexAt(foundation::Point point) const;
    // The link drawn under a point (bounds coordinates): the whole run of
    // text carrying that address around the point.
    std::optional<TextLink> linkAt(foundation::Point point) const;
    foundation::Size sizeThatFits(foundation::Size size) const override;

    // ---- Responder.
    bool canBecomeFirstResponder() const override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    foundation::Rect textRect() const;
    bool replace(graphics::TextRange range, const std::string& text);
    void interactWith(const TextLink& link);
    graphics::AttributedString drawnText() const;
    void selectionMoved();

    graphics::AttributedString text_;
    graphics::TextAttributes typing_;
    graphics::TextRange selection_;
    bool editable_ = true;
    foundation::EdgeInsets inset_{8, 5, 8, 5};
    graphics::Color tint_ = graphics::Color::rgba(0, 122.0 / 255, 1);
    std::optional<graphics::Color> linkColor_;
    std::optional<TextLink> pressedLink_;
    ViewPtr accessory_;
    std::weak_ptr<TextViewDelegate> delegate_;
};

using TextViewPtr = std::shared_ptr<TextView>;

}  // namespace ui
