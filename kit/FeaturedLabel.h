#pragma once
// A text layer on an editor's canvas: one editable text with its style
// (font, colour, opacity, letter and line spacing, alignment, shadow,
// feather, outline, background box), five handles (delete, duplicate,
// favourite, rotate-and-scale, width) and gestures to move, pinch, turn and
// scale it. It decides nothing about the canvas: every decision goes to its
// delegate, the editor.
//
// Geometry for bounds W x H: selection frame `bgView` and box
// `backgroundView` at (12.5, 12.5, W - 25, H - 25), text at (25, 25, W - 50,
// H - 50), 25-point corner handles centred on the selection frame's corners
// and the width handle on the middle of its right edge. After every text or
// style change the bounds fit the text (TextLayerGeometry.h): wrapped at
// `finalWidth`, or at screen width - 50 while it is 0.
//
// Gestures: a tap (delegate first, then a 0.1 s swell to 1.2 and back); a
// drag that snaps the centre to the canvas's middle lines within 2 points;
// a pinch that scales the font, not the view; a two-finger turn; the
// rotate-and-scale handle (turns with angle snapping and scales the font by
// the finger's distance from the centre); the width handle (sets
// `finalWidth`, growing on both sides).
//
// Editing starts when the editor makes `textView()` the first responder
// (a layer without a delegate starts it itself when tapped):
// the accessory bar rides on the keyboard, a blur (tag 124587) covers the
// canvas below the layer, and the first keystroke replaces the placeholder.

#include <cstdint>
#include <memory>
#include <string>

#include "kit/FeaturedLabelDelegate.h"
#include "kit/FeaturedTextDrawing.h"
#include "kit/FeaturedTextView.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/View.h"

namespace ui { class PanGestureRecognizer; class PinchGestureRecognizer; class RotationGestureRecognizer; }

namespace velta {

// The attributes a text layer gives its whole text and its typing.
struct FeaturedTextAttributes {
    graphics::TextAttributes attributes;
    graphics::ParagraphStyle paragraph;
};

class FeaturedLabel : public ui::View, public ui::GestureRecognizerDelegate, public ui::TextViewDelegate {
public:
    static constexpr int kEditingBlurTag = 124587;

    // A layer for `frame` with the default style, an empty text, its
    // gestures and its handles shown.
    static std::shared_ptr<FeaturedLabel> initWithFrame(const foundation::Rect& frame);
    // Only initWithFrame makes layers (it builds the parts and gestures).
    class Passkey {
        friend class FeaturedLabel;
        Passkey() = default;
    };
    FeaturedLabel(Passkey, const foundation::Rect& frame);
    const char* className() const override { return "FeaturedLabel"; }

    // ---- Parts
    const std::shared_ptr<FeaturedTextView>& textView() const { return textView_; }
    const ui::ViewPtr& bgView() const { return bgView_; }
    const ui::ViewPtr& backgroundView() const { return backgroundView_; }
    const ui::ButtonPtr& btnTopLeft() const { return btnTopLeft_; }
    const ui::ButtonPtr& btnTopRight() const { return btnTopRight_; }
    const ui::ButtonPtr& btnBottomLeft() const { return btnBottomLeft_; }
    const ui::ButtonPtr& btnBottomRight() const { return btnBottomRight_; }
    const ui::ButtonPtr& btnWidth() const { return btnWidth_; }
    const std::shared_ptr<FeaturedTextDrawing>& textDrawing() const { return drawing_; }

    std::shared_ptr<FeaturedLabelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FeaturedLabelDelegate> delegate) { delegate_ = std::move(delegate); }
    const ui::ViewPtr& accessoryToolBar() const { return accessoryToolBar_; }
    void setAccessoryToolBar(ui::ViewPtr bar) { accessoryToolBar_ = std::move(bar); }

    // ---- Style getters
    graphics::Color TextColor() const { return textColor_; }
    const graphics::Font& TextFont() const { return textFont_; }
    double TextOpacity() const { return textOpacity_; }
    double TextSpacing() const { return textSpacing_; }
    double TextLineSpacing() const { return lineSpacing_; }
    int64_t TextAlignment() const { return alignment_; }  // 0 left, 1 centre, 2 right
    graphics::Color TextShadowColor() const { return shadowColor_; }
    foundation::Size TextShadowOffset() const { return shadowOffset_; }
    bool isFeatherEnable() const { return feather_; }
    graphics::Color TextOutlineColor() const { return outlineColor_; }
    double TextOutlineWidth() const { return outlineWidth_; }
    graphics::Color TextBackgroundColor() const { return backgroundColor_; }
    double TextBackgroundOpacity() const { return backgroundOpacity_; }
    double finalWidth() const { return finalWidth_; }
    bool isMeme() const { return isMeme_; }
    const std::string& defaultText() const { return defaultText_; }
    const std::string& text() const { return textView_->text(); }

    // ---- Setters that store the value and refresh the text.
    void setText(const std::string& text);
    void setDefaultText(const std::string& text);
    void setTextColor(graphics::Color color);
    void setFont(const graphics::Font& font);
    void setTextAlignment(int64_t alignment);
    void setCharacterSpacing(double spacing);
    void setTextLineSpacing(double spacing);
    void setShadowColor(graphics::Color color);
    void setShadowOffset(foundation::Size offset);
    void setTextOutlineColor(graphics::Color color);
    void setTextOutlineWidth(double width);
    void setFeatherEnable(bool on);
    // The font of that name (at the current size), a new size (then
    // featuredLabelFontChanged), one point more or less.
    void setFontWithName(const std::string& name);
    void setFontSize(double pointSize);
    void increaseFontSize();
    void decreaseFontSize();

    // ---- Setters without a refresh.
    void setTextOpacity(double opacity);  // the text's alpha only, not the box's
    void setTextBackgroundColor(graphics::Color color);
    void setTextBackgroundOpacity(double opacity);
    void setTextFont(const graphics::Font& font) { textFont_ = font; }
    void setTextSpacing(double spacing) { textSpacing_ = spacing; }
    void setTextShadowColor(graphics::Color color) { shadowColor_ = color; }
    void setTextShadowOffset(foundation::Size offset) { shadowOffset_ = offset; }
    void setFinalWidth(double width) { finalWidth_ = width; }
    void setIsMeme(bool meme) { isMeme_ = meme; }
    void setIsFeatherEnable(bool on) { feather_ = on; }
    void updateTextFont() {}  // kept for callers; does nothing

    // The font, colour, kern, paragraph, shadow and outline of the text.
    FeaturedTextAttributes attributedStringDictionary() const;
    // Applies those attributes to the whole text and the typing, and fits.
    void refreshTextView();

    // ---- Handles
    void showEditingHandles();
    // Also ends editing.
    void hideEditingHandles();
    // A new layer over this one with its frame, transform, bounds, text,
    // opacity, font, colour, alignment, letter spacing, shadow, outline,
    // box, accessory bar and delegate; free width, no line spacing, no
    // feather, not a meme, no tag. Not on any canvas.
    std::shared_ptr<FeaturedLabel> getDuplicateFeaturedLabel() const;

    static double manageRotationAngle(double radians);

    // ---- Answers to its recognisers and its text view.
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer& a, ui::GestureRecognizer& b) override;
    bool textViewShouldBeginEditing(ui::TextView& view) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    bool shouldChangeTextInRange(ui::TextView& view, graphics::TextRange range, const std::string& text) override;
    void textViewDidChange(ui::TextView& view) override;

protected:
    // The box, selection frame and text follow any change of the bounds
    // (an editor restoring saved bounds included).
    void layoutSubviews() override { layoutTextViews(); }

private:
    void buildSubviews();
    void installGestures();
    ui::ButtonPtr makeCornerHandle(const foundation::Rect& frame, const char* picture, unsigned mask);
    void send(void (FeaturedLabelDelegate::*message)(FeaturedLabel&));

    // Fitting
    void fitSize();
    void fitWhileScaling(double scale);
    void setSizeForText(foundation::Size fitted);
    void layoutTextViews();
    void updateFavouriteHandle();
    graphics::Font currentFont() const;
    void applyCurrentFont(const graphics::Font& font);

    // Gestures (FeaturedLabelGestures.cpp)
    void tapped();
    void dragged(ui::PanGestureRecognizer& pan);
    void pinched(ui::PinchGestureRecognizer& pinch);
    void rotated(ui::RotationGestureRecognizer& rotation);
    void rotateAndScale(ui::PanGestureRecognizer& pan);
    void widthDragged(ui::PanGestureRecognizer& pan);
    void endScaling();

    std::shared_ptr<FeaturedTextView> textView_;
    std::shared_ptr<FeaturedTextDrawing> drawing_;
    ui::ViewPtr bgView_, backgroundView_;
    ui::ButtonPtr btnTopLeft_, btnTopRight_, btnBottomLeft_, btnBottomRight_, btnWidth_;
    std::weak_ptr<FeaturedLabelDelegate> delegate_;
    ui::ViewPtr accessoryToolBar_;

    graphics::Color textColor_ = graphics::Color::black();
    graphics::Font textFont_ = graphics::Font::systemFont(30);
    double textOpacity_ = 1;
    double textSpacing_ = 0;
    double lineSpacing_ = 0;
    int64_t alignment_ = 1;
    graphics::Color shadowColor_ = graphics::Color::whiteColor();
    foundation::Size shadowOffset_;
    bool feather_ = false;
    graphics::Color outlineColor_ = graphics::Color::whiteColor();
    double outlineWidth_ = 0;
    graphics::Color backgroundColor_ = graphics::Color::whiteColor();
    double backgroundOpacity_ = 0;
    double finalWidth_ = 0;
    bool isMeme_ = false;
    std::string defaultText_;

    const ui::GestureRecognizer* tapRecognizer_ = nullptr;
    const ui::GestureRecognizer* moveRecognizer_ = nullptr;

    // State of the gesture under way.
    foundation::Point touchLocation_;
    double deltaAngle_ = 0;
    foundation::Rect initialBounds_;
    double initialDistance_ = 0;
    double lastFontSize_ = 0;
};

using FeaturedLabelPtr = std::shared_ptr<FeaturedLabel>;

}  // namespace velta
