#pragma once
// A push button: title, attributed title, title colour, image and
// background image per control state, content and title/image insets.
// It highlights while a finger is on it; actions hang on the Control events
// (TouchUpInside for a tap).
//
// The title stays on one line by default, however long. With another line
// limit it wraps at the width left for it (the content rect less the image
// and the title and image insets), is measured and placed at that width
// (imageRect, titleRect and sizeThatFits see its wrapped height) and is
// drawn centred vertically in titleRect; lines beyond the limit are left out.
//
// State lookup: the exact state, then (for highlighted + selected) the
// selected state, then the normal state.
//
// An image marked as a template (graphics::Image::withTemplateRendering) is
// drawn as its alpha filled with the tint colour; other images keep their
// own colours.

#include <map>
#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace ui {

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };

class Button : public Control {
public:
    explicit Button(foundation::Rect frame = {}) : Control(frame) {}
    const char* className() const override { return "Button"; }
    // The title shown now.
    std::string title() const override { return currentTitle(); }

    void setTitle(const std::string& title, unsigned state = StateNormal);
    void setAttributedTitle(std::optional<graphics::AttributedString> title, unsigned state = StateNormal);
    void setTitleColor(graphics::Color color, unsigned state = StateNormal);
    void setImage(graphics::ImagePtr image, unsigned state = StateNormal);
    void setBackgroundImage(graphics::ImagePtr image, unsigned state = StateNormal);

    std::string titleForState(unsigned state) const;
    std::optional<graphics::AttributedString> attributedTitleForState(unsigned state) const;
    graphics::Color titleColorForState(unsigned state) const;
    graphics::ImagePtr imageForState(unsigned state) const;
    graphics::ImagePtr backgroundImageForState(unsigned state) const;
    std::string currentTitle() const { return titleForState(state()); }
    graphics::ImagePtr currentImage() const { return imageForState(state()); }

    // At most this many title lines: 1 (the default) keeps one unbroken
    // line, 0 wraps without a limit. Negative values count as 0.
    int titleNumberOfLines() const { return titleLines_; }
    void setTitleNumberOfLines(int lines);
    // Where a plain title's lines sit within its box (attributed titles keep
    // their own paragraph alignment). It shows when the title wraps or the
    // content fills the width.
    graphics::TextAlignment titleTextAlignment() const { return titleAlignment_; }
    void setTitleTextAlignment(graphics::TextAlignment alignment);

    graphics::Color tintColor() const { return tint_; }
    void setTintColor(graphics::Color color) { tint_ = color; setNeedsDisplay(); }

    const graphics::Font& titleFont() const { return font_; }
    void setTitleFont(const graphics::Font& font) { font_ = font; setNeedsDisplay(); }
    foundation::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(foundation::EdgeInsets insets) { contentInsets_ = insets; setNeedsDisplay(); }
    foundation::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(foundation::EdgeInsets insets) { titleInsets_ = insets; setNeedsDisplay(); }
    foundation::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(foundation::EdgeInsets insets) { imageInsets_ = insets; setNeedsDisplay(); }
    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontal_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a) { horizontal_ = a; setNeedsDisplay(); }

    // Where the image and the title are drawn now (bounds coordinates).
    foundation::Rect imageRect() const;
    foundation::Rect titleRect() const;
    foundation::Size sizeThatFits(foundation::Size size) const override;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    struct Content {
        std::optional<std::string> title;
        std::optional<graphics::AttributedString> attributedTitle;
        std::optional<graphics::Color> titleColor;
        graphics::ImagePtr image;
        graphics::ImagePtr backgroundImage;
    };
    // The title laid out for a content width: the text drawn (cut to the
    // line limit), the width it wraps at (0: no wrapping) and its size.
    struct TitleLayout {
        graphics::AttributedString text;
        double wrapWidth = 0;
        foundation::Size size;
    };
    template <typename Get>
    auto lookup(unsigned state, Get get) const -> decltype(get(Content{}));
    // The title in the current state (empty text when none), before cutting.
    graphics::AttributedString displayedTitle() const;
    TitleLayout layoutTitle(double contentWidth, foundation::Size imageSize) const;
    foundation::Size contentSize(double contentWidth, foundation::Size* imageSize, TitleLayout* title) const;
    foundation::Rect contentRect() const;
    foundation::Rect placeImage(foundation::Size total, foundation::Size imageSize) const;
    foundation::Rect placeTitle(const foundation::Rect& imageAt, foundation::Size imageSize,
                                foundation::Size titleSize) const;
    void drawWrappedTitle(graphics::Context& context, const TitleLayout& title, const foundation::Rect& at) const;

    std::map<unsigned, Content> content_;
    graphics::Font font_ = graphics::Font::systemFont(15);
    foundation::EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    ContentHorizontalAlignment horizontal_ = ContentHorizontalAlignment::Center;
    int titleLines_ = 1;
    graphics::Color tint_ = graphics::Color::rgba(0, 122.0 / 255, 1);
    graphics::TextAlignment titleAlignment_ = graphics::TextAlignment::Center;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace ui
