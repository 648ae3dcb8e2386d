#pragma once
// A read-only text: plain text with one font, colour and alignment, or an
// attributed text. Lines are limited by numberOfLines (0: no limit) and
// what does not fit is cut as the line-break mode says. Measuring and
// drawing lay the text out through graphics::TextLayout alone, so a label
// sized with sizeToFit() draws exactly in the size it asked for.

#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/View.h"

namespace ui {

enum class LineBreakMode {
    WordWrapping,      // lines beyond the limit are left out
    CharWrapping,      // as WordWrapping (long words break between characters anyway)
    Clipping,          // a single line runs on and is clipped at the edge
    TruncatingHead,    // "…end of the text"
    TruncatingTail,    // "start of the text…"
    TruncatingMiddle,  // "start…end"
};

class Label : public View {
public:
    explicit Label(foundation::Rect frame = {});
    const char* className() const override { return "Label"; }
    std::string title() const override { return text(); }

    // The text shown (the attributed text's characters when one is set).
    std::string text() const;
    // Plain text in the label's font, colour and alignment (drops an attributed text).
    void setText(std::string text);
    const std::optional<graphics::AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<graphics::AttributedString> text);

    // These apply to the whole text, an attributed one included.
    const graphics::Font& font() const { return font_; }
    void setFont(const graphics::Font& font);
    graphics::Color textColor() const { return color_; }
    void setTextColor(graphics::Color color);
    graphics::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(graphics::TextAlignment alignment);
    const std::optional<graphics::TextShadow>& textShadow() const { return shadow_; }
    void setTextShadow(std::optional<graphics::TextShadow> shadow);

    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    // One-line labels may shrink their fonts (down to minimumScaleFactor) to fit.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    double minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(double factor);

    // What is drawn for a given width: the text cut to the line limit.
    graphics::AttributedString displayedText(double width) const;
    // The size of the displayed text within `size.width` (no limit when the
    // width is 0), rounded up to whole points.
    foundation::Size sizeThatFits(foundation::Size size) const override;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    graphics::AttributedString fullText() const;
    void changed();
    // One line that runs on and is cut at the edge instead of truncated.
    bool clipsSingleLine() const;

    std::string text_;
    std::optional<graphics::AttributedString> attributed_;
    graphics::Font font_ = graphics::Font::systemFont(17);
    graphics::Color color_ = graphics::Color::black();
    graphics::TextAlignment alignment_ = graphics::TextAlignment::Left;
    std::optional<graphics::TextShadow> shadow_;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncatingTail;
    bool adjustsFontSize_ = false;
    double minimumScale_ = 0;

    // The last displayed text, by width (drawing asks for it every frame).
    mutable std::optional<std::pair<double, graphics::AttributedString>> cache_;
};

using LabelPtr = std::shared_ptr<Label>;

}  // namespace ui
