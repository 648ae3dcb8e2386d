#pragma once
// The one-line text box that the drawing view's text tool places over a
// drawing: a text field inside a dashed frame, moved by dragging, turned
// and scaled with the handle at its bottom-right corner, closed with the
// handle at its top-left corner, and grown to fit its text.
//
// Geometry for bounds W x H with the inset g (12): the field fills (g, g,
// W - 2g, H - 2g); the close and rotate handles are 2g square at the top-left
// and bottom-right corners, white, corners rounded at g - 5. Inside a scaled
// superview the handles take the inverse scale, so they keep their size on
// screen.
//
// A tap toggles the handles (hiding them brings the label to the front); a
// tap on the text while the handles are hidden only shows them, a tap while
// they show starts typing. The rotate handle turns the label by the finger's
// angle about its centre and scales its bounds by the square root of the
// finger's distance ratio (the font fitted to them), growing only while the
// font is below 100 points and never below 45 points a side.

#include <memory>
#include <optional>
#include <string>

#include "kit/InkleDrawingLabelViewDelegate.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/View.h"

namespace ui { class PanGestureRecognizer; class GestureRecognizer; }

namespace velta {

class DashedBorderView;

class InkleDrawingLabelView : public ui::View, public ui::TextFieldDelegate, public ui::GestureRecognizerDelegate {
public:
    // The smallest side a label is made with.
    static constexpr double kMinimumSide = 25;
    // Rotating never makes a side smaller than 2 x inset + 1 + this.
    static constexpr double kMinimumScaledMargin = 20;
    // Rotating grows the label only while its font is below this size.
    static constexpr double kMaximumGrowingFontSize = 100;

    // A label for `frame` (each side at least 25) with its field, frame,
    // handles and gestures, its handles shown.
    static std::shared_ptr<InkleDrawingLabelView> initWithFrame(const foundation::Rect& frame);
    class Passkey {
        friend class InkleDrawingLabelView;
        Passkey() = default;
    };
    InkleDrawingLabelView(Passkey, const foundation::Rect& frame);
    ~InkleDrawingLabelView() override;
    const char* className() const override { return "InkleDrawingLabelView"; }

    // ---- Parts
    const ui::TextFieldPtr& labelTextField() const { return labelTextField_; }
    const ui::ButtonPtr& closeButton() const { return closeButton_; }
    const ui::ButtonPtr& rotateButton() const { return rotateButton_; }
    // The dashed frame; inside the field while the handles show.
    const std::shared_ptr<DashedBorderView>& border() const { return border_; }

    // ---- Settings
    bool showsContentShadow() const { return showsContentShadow_; }
    void setShowsContentShadow(bool on);
    bool enableClose() const { return enableClose_; }
    void setEnableClose(bool on);
    bool enableRotate() const { return enableRotate_; }
    void setEnableRotate(bool on);
    bool enableMoveRestriction() const { return enableMoveRestriction_; }
    void setEnableMoveRestriction(bool on) { enableMoveRestriction_ = on; }
    bool isShowingEditingHandles() const { return showEditingHandles_; }
    const std::optional<graphics::Color>& textColor() const { return textColor_; }
    void setTextColor(std::optional<graphics::Color> color);
    graphics::Color borderColor() const { return borderColor_; }
    void setBorderColor(graphics::Color color);
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& name);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    const graphics::ImagePtr& closeImage() const { return closeImage_; }
    void setCloseImage(graphics::ImagePtr image);
    const graphics::ImagePtr& rotateImage() const { return rotateImage_; }
    void setRotateImage(graphics::ImagePtr image);
    const std::optional<graphics::AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::optional<graphics::AttributedString> placeholder);
    std::shared_ptr<InkleDrawingLabelViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<InkleDrawingLabelViewDelegate> delegate) { delegate_ = std::move(delegate); }
    double globalInset() const { return globalInset_; }

    // ---- Derived values
    const std::string& textValue() const { return labelTextField_->text(); }
    bool isEditing() const { return showEditingHandles_; }
    double textAlpha() const { return labelTextField_->alpha(); }
    void setTextAlpha(double alpha) { labelTextField_->setAlpha(alpha); }
    // The current font: `fontName` (the system font while there is none) at `fontSize`.
    graphics::Font currentFont() const;

    // ---- Operations
    void showEditingHandles();
    // Also ends typing.
    void hideEditingHandles();
    // Fits the font to `rect` (DynamicFontSize).
    void resizeInRect(const foundation::Rect& rect);
    // Handle scale and border attachment; only while in a superview.
    void refresh();

    // ---- Gestures (also called by tests with a recogniser of their own)
    void moveGesture(ui::PanGestureRecognizer& recognizer);
    void contentTapped();
    void closeTap();
    void rotateViewPanGesture(ui::PanGestureRecognizer& recognizer);
    // beginningCenter + (touchLocation - beginningPoint), held inside the
    // superview per axis while move restriction is on.
    foundation::Point estimatedCenter() const;

    // ---- Answers to the field and the recognisers
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, graphics::TextRange range,
                                       const std::string& replacement) override;
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

protected:
    void layoutSubviews() override;
    void didMoveToSuperview() override { refresh(); }

private:
    void buildSubviews();
    void installGestures();
    ui::ButtonPtr makeHandle(const foundation::Rect& frame, unsigned mask);
    void showHandles(bool show);
    void send(void (InkleDrawingLabelViewDelegate::*message)(InkleDrawingLabelView&));

    bool showsContentShadow_ = true;
    bool enableClose_ = true;
    bool enableRotate_ = true;
    bool enableMoveRestriction_ = false;
    bool showEditingHandles_ = false;
    std::optional<graphics::Color> textColor_;
    graphics::Color borderColor_ = graphics::Color::rgba(1, 0, 0);
    std::string fontName_;
    double fontSize_ = 0;
    graphics::ImagePtr closeImage_, rotateImage_;
    std::optional<graphics::AttributedString> attributedPlaceholder_;
    std::weak_ptr<InkleDrawingLabelViewDelegate> delegate_;
    double globalInset_ = 12;
    double initialDistance_ = 0, deltaAngle_ = 0;

    std::shared_ptr<DashedBorderView> border_;
    ui::TextFieldPtr labelTextField_;
    ui::ButtonPtr rotateButton_, closeButton_;
    ui::GestureRecognizer* moveRecognizer_ = nullptr;
    ui::GestureRecognizer* tapRecognizer_ = nullptr;

    foundation::Point beginningPoint_, beginningCenter_, touchLocation_;
    foundation::Rect initialBounds_, beginBounds_;
};

}  // namespace velta
