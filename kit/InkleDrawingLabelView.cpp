// The draggable text label: its parts, settings, handles and gestures.

#include "kit/InkleDrawingLabelView.h"

#include <cmath>

#include "kit/DashedBorderView.h"
#include "kit/DynamicFontSize.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace velta {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// A recogniser whose action reaches the label only while it lives.
template <typename Recognizer, typename Handler>
std::shared_ptr<Recognizer> recognizerFor(const std::shared_ptr<InkleDrawingLabelView>& label, Handler handler) {
    // The label holds its recognisers through its views; a strong reference back would keep both
    // alive for good.
    std::weak_ptr<InkleDrawingLabelView> weak = label;
    auto recognizer = std::make_shared<Recognizer>([weak, handler](ui::GestureRecognizer& r) {
        if (auto l = weak.lock()) handler(*l, static_cast<Recognizer&>(r));
    });
    // As delegate, the label decides in shouldReceiveTouch which touches each recogniser gets.
    recognizer->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(label));
    return recognizer;
}

double labelDistance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// Creation takes two steps because buildSubviews and installGestures call shared_from_this, which
// works only once a shared_ptr owns the label. The setters follow, since they act on the field and
// the buttons made there.
std::shared_ptr<InkleDrawingLabelView> InkleDrawingLabelView::initWithFrame(const Rect& frame) {
    auto label = std::make_shared<InkleDrawingLabelView>(Passkey{}, frame);
    label->buildSubviews();
    label->installGestures();
    label->setEnableMoveRestriction(false);
    label->setEnableClose(true);
    label->setEnableRotate(true);
    label->setShowsContentShadow(true);
    // There is no superview yet, so refresh returns early and the border is not added here. It
    // comes with the first refresh under a parent, for example from layoutSubviews.
    label->showEditingHandles();
    label->labelTextField_->becomeFirstResponder();
    return label;
}

// A side shorter than kMinimumSide is raised to it while the origin stays, which leaves room for
// the field between the insets.
InkleDrawingLabelView::InkleDrawingLabelView(Passkey, const Rect& frame)
    : View(Rect{frame.origin, Size{std::max(frame.size.width, kMinimumSide), std::max(frame.size.height, kMinimumSide)}}) {
    setBackgroundColor(graphics::Color::clear());
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
}

InkleDrawingLabelView::~InkleDrawingLabelView() = default;

void InkleDrawingLabelView::buildSubviews() {
    const Rect b = bounds();
    const double g = globalInset_;
    labelTextField_ = std::make_shared<ui::TextField>(Rect{g, g, b.width() - 2 * g, b.height() - 2 * g});
    labelTextField_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    labelTextField_->setClipsToBounds(true);
    labelTextField_->setBackgroundColor(graphics::Color::clear());
    labelTextField_->setTintColor(graphics::Color::rgba(1, 0, 0));
    labelTextField_->setTextColor(graphics::Color::whiteColor());
    labelTextField_->setText("");
    labelTextField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(
        std::static_pointer_cast<InkleDrawingLabelView>(shared_from_this())));
    // The box follows every change of the text, not only the text before it.
    std::weak_ptr<InkleDrawingLabelView> weak = std::static_pointer_cast<InkleDrawingLabelView>(shared_from_this());
    labelTextField_->addTarget(ui::EditingChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto label = weak.lock()) DynamicFontSize::adjustsWidthToFillItsContents(*label->labelTextField_);
    });
    // At index 0 the field lies behind the handles, so their corners stay visible and can be
    // touched where they overlap it.
    insertSubview(labelTextField_, 0);

    // Made but not added: refresh puts it into the field while the editing handles show and takes
    // it out when they hide.
    border_ = std::make_shared<DashedBorderView>(labelTextField_->bounds());
    border_->setStrokeColor(borderColor_);

    // Each handle is 2g wide and sits in a corner of the label, so its middle falls on a corner of
    // the field, which is inset by g. The flexible margins keep it in that corner when the label
    // changes size.
    closeButton_ = makeHandle({0, 0, 2 * g, 2 * g}, ui::FlexibleRightMargin | ui::FlexibleBottomMargin);
    closeButton_->setAccessibilityValue("InkleDrawingLabelClose");
    rotateButton_ = makeHandle({b.width() - 2 * g, b.height() - 2 * g, 2 * g, 2 * g},
                               ui::FlexibleLeftMargin | ui::FlexibleTopMargin);
    rotateButton_->setAccessibilityValue("InkleDrawingLabelRotate");
}

ui::ButtonPtr InkleDrawingLabelView::makeHandle(const Rect& frame, unsigned mask) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setAutoresizingMask(mask);
    button->setBackgroundColor(graphics::Color::whiteColor());
    button->setCornerRadius(globalInset_ - 5);
    button->setUserInteractionEnabled(true);
    addSubview(button);
    return button;
}

// Needs buildSubviews to have run, because two of the recognisers go onto the buttons.
void InkleDrawingLabelView::installGestures() {
    auto self = std::static_pointer_cast<InkleDrawingLabelView>(shared_from_this());
    auto move = recognizerFor<ui::PanGestureRecognizer>(self, [](InkleDrawingLabelView& l, ui::PanGestureRecognizer& r) {
        l.moveGesture(r);
    });
    auto tap = recognizerFor<ui::TapGestureRecognizer>(self, [](InkleDrawingLabelView& l, auto&) { l.contentTapped(); });
    auto close = recognizerFor<ui::TapGestureRecognizer>(self, [](InkleDrawingLabelView& l, auto&) { l.closeTap(); });
    auto rotate = recognizerFor<ui::PanGestureRecognizer>(self, [](InkleDrawingLabelView& l, ui::PanGestureRecognizer& r) {
        l.rotateViewPanGesture(r);
    });
    move->setMaximumNumberOfTouches(1);
    rotate->setMaximumNumberOfTouches(1);
    // Lets the close tap decide first, so that a press on the close handle does not start a drag.
    move->requireToFail(close);
    // These two pointers serve only for comparing identity in shouldReceiveTouch; they do not own
    // the recognisers.
    moveRecognizer_ = move.get();
    tapRecognizer_ = tap.get();
    addGestureRecognizer(move);
    addGestureRecognizer(tap);
    closeButton_->addGestureRecognizer(close);
    rotateButton_->addGestureRecognizer(rotate);
}

// Sorts touches by the view they landed on, subviews included. A touch without a view counts as on
// none of the parts and is let through. The close and rotate recognisers sit on their own buttons
// and take whatever reaches them.
bool InkleDrawingLabelView::shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) {
    auto view = touch.view();
    auto on = [&](const ui::ViewPtr& part) { return view && (view == part || view->isDescendantOf(part.get())); };
    // The handles answer their own fingers; a tap on the field is the
    // field's (it shows the handles or starts typing).
    if (&recognizer == moveRecognizer_) return !on(closeButton_) && !on(rotateButton_);
    if (&recognizer == tapRecognizer_) return !on(closeButton_) && !on(rotateButton_) && !on(labelTextField_);
    return true;
}

// ---- Settings

void InkleDrawingLabelView::setShowsContentShadow(bool on) {
    showsContentShadow_ = on;
    ui::Shadow shadow;
    if (on) {
        shadow = {graphics::Color::black(), 1, {0, 5}, 4};
    } else {
        shadow = {graphics::Color::clear(), 0, {0, 0}, 0};
    }
    setShadow(shadow);
}

void InkleDrawingLabelView::setEnableClose(bool on) {
    enableClose_ = on;
    closeButton_->setHidden(!on);
    closeButton_->setUserInteractionEnabled(on);
}

void InkleDrawingLabelView::setEnableRotate(bool on) {
    enableRotate_ = on;
    rotateButton_->setHidden(!on);
    rotateButton_->setUserInteractionEnabled(on);
}

// No colour means white on the field, while `textColor_` keeps the empty value, so the two cases
// stay distinct.
void InkleDrawingLabelView::setTextColor(std::optional<graphics::Color> color) {
    textColor_ = color;
    labelTextField_->setTextColor(color.value_or(graphics::Color::whiteColor()));
}

void InkleDrawingLabelView::setBorderColor(graphics::Color color) {
    borderColor_ = color;
    border_->setStrokeColor(color);
}

// Until setFontName stores a name, the system font is used at the current size.
graphics::Font InkleDrawingLabelView::currentFont() const {
    return graphics::Font(fontName_.empty() ? graphics::Font::kSystemFontName : fontName_, fontSize_);
}

void InkleDrawingLabelView::setFontName(const std::string& name) {
    // An empty name keeps the font already set.
    if (name.empty()) return;
    fontName_ = name;
    labelTextField_->setFont(currentFont());
    DynamicFontSize::adjustsWidthToFillItsContents(*labelTextField_);
}

// Changes the font only, without the refit that setFontName does; the width follows at the next
// refit, such as an edit of the text.
void InkleDrawingLabelView::setFontSize(double size) {
    fontSize_ = size;
    labelTextField_->setFont(currentFont());
}

void InkleDrawingLabelView::setCloseImage(graphics::ImagePtr image) {
    closeImage_ = image;
    closeButton_->setImage(std::move(image));
}

void InkleDrawingLabelView::setRotateImage(graphics::ImagePtr image) {
    rotateImage_ = image;
    rotateButton_->setImage(std::move(image));
}

void InkleDrawingLabelView::setAttributedPlaceholder(std::optional<graphics::AttributedString> placeholder) {
    attributedPlaceholder_ = std::move(placeholder);
    // Without a placeholder the text is emptied. Only the colour of the first run is taken over,
    // so a placeholder in several colours shows in one; with no runs the former colour stays.
    labelTextField_->setPlaceholder(attributedPlaceholder_ ? attributedPlaceholder_->text() : std::string());
    if (attributedPlaceholder_ && !attributedPlaceholder_->runs().empty())
        labelTextField_->setPlaceholderColor(attributedPlaceholder_->runs().front().attributes.color);
    DynamicFontSize::adjustsWidthToFillItsContents(*labelTextField_);
}

// ---- Handles

void InkleDrawingLabelView::showHandles(bool show) {
    // A disabled handle is skipped, so showing the handles does not bring back a button that
    // setEnableClose or setEnableRotate has hidden.
    if (enableClose_) closeButton_->setHidden(!show);
    if (enableRotate_) rotateButton_->setHidden(!show);
}

// The flag changes between the two messages, so a delegate hears of it once before and once after.
// Calling this while the handles already show sends both again.
void InkleDrawingLabelView::showEditingHandles() {
    send(&InkleDrawingLabelViewDelegate::labelViewWillShowEditingHandles);
    showEditingHandles_ = true;
    showHandles(true);
    refresh();
    send(&InkleDrawingLabelViewDelegate::labelViewDidShowEditingHandles);
}

void InkleDrawingLabelView::hideEditingHandles() {
    // Cleared before refresh runs, because refresh reads the flag to decide whether the border
    // stays.
    showEditingHandles_ = false;
    showHandles(false);
    labelTextField_->resignFirstResponder();
    refresh();
    send(&InkleDrawingLabelViewDelegate::labelViewDidHideEditingHandles);
}

void InkleDrawingLabelView::resizeInRect(const Rect& rect) {
    DynamicFontSize::adjustsFontSizeToFillRect(*labelTextField_, rect);
}

void InkleDrawingLabelView::refresh() {
    View* parent = superview();
    if (!parent) return;
    const auto t = parent->transform();
    // The lengths of the matrix columns give the parent's scale even when it is also rotated. The
    // handles get the inverse: under a parent scaled by 2 they are scaled by 0.5 and keep their
    // size on screen.
    const double sx = std::sqrt(t.a * t.a + t.c * t.c), sy = std::sqrt(t.b * t.b + t.d * t.d);
    const auto handles = foundation::AffineTransform::scale(sx, sy).inverted();
    closeButton_->setTransform(handles);
    rotateButton_->setTransform(handles);
    if (showEditingHandles_) {
        // refresh runs on each layout pass; the check adds the border only when it is not already
        // in the field.
        if (border_->superview() != labelTextField_.get()) labelTextField_->addSubview(border_);
    } else {
        border_->removeFromSuperview();
    }
}

void InkleDrawingLabelView::layoutSubviews() {
    border_->setFrame(labelTextField_->bounds());
    refresh();
}

void InkleDrawingLabelView::send(void (InkleDrawingLabelViewDelegate::*message)(InkleDrawingLabelView&)) {
    // Locking keeps the delegate alive during the call; one that is gone is passed over.
    if (auto d = delegate_.lock()) ((*d).*message)(*this);
}

// ---- Gestures

void InkleDrawingLabelView::contentTapped() {
    // Works as a toggle: a tap shows the handles, the next one hides them, ends typing and brings
    // the label in front of its siblings.
    if (!showEditingHandles_) {
        showEditingHandles();
        return;
    }
    hideEditingHandles();
    if (View* parent = superview()) parent->bringSubviewToFront(this);
}

void InkleDrawingLabelView::closeTap() {
    auto keep = shared_from_this();  // the superview may hold the last reference
    removeFromSuperview();
    // Sent after the removal, so the delegate sees a label that already has no superview.
    send(&InkleDrawingLabelViewDelegate::labelViewDidClose);
}

Point InkleDrawingLabelView::estimatedCenter() const {
    // Moves the starting centre by the finger's travel: from centre (100, 100), a finger going
    // from (110, 105) to (130, 100) gives (120, 95).
    Point c{beginningCenter_.x + touchLocation_.x - beginningPoint_.x,
            beginningCenter_.y + touchLocation_.y - beginningPoint_.y};
    View* parent = superview();
    if (!enableMoveRestriction_ || !parent) return c;
    const Size own = frame().size, room = parent->bounds().size;
    const Point now = center();
    // Each axis is checked alone, so a label stopped at one side can still slide along it. A label
    // 60 wide in a room of 320 would reach 330 with its centre at x = 300, so it keeps its present
    // x. The frame is used because it is the box around a rotated label.
    if (!(c.x - own.width / 2 > 0 && c.x + own.width / 2 < room.width)) c.x = now.x;
    if (!(c.y - own.height / 2 > 0 && c.y + own.height / 2 < room.height)) c.y = now.y;
    return c;
}

void InkleDrawingLabelView::moveGesture(ui::PanGestureRecognizer& recognizer) {
    // Measured in the superview, which stays still; the label's own coordinates would move along
    // with each setCenter. estimatedCenter reads this field, so it has to be set first.
    touchLocation_ = recognizer.locationIn(superview());
    if (!showEditingHandles_) showEditingHandles();
    switch (recognizer.state()) {
    case ui::GestureState::Began:
        beginningPoint_ = touchLocation_;
        beginningCenter_ = center();
        // Both starting values were just stored, so this gives the present centre and the label
        // does not jump to the finger.
        setCenter(estimatedCenter());
        beginBounds_ = bounds();
        send(&InkleDrawingLabelViewDelegate::labelViewDidBeginEditing);
        break;
    case ui::GestureState::Changed:
        setCenter(estimatedCenter());
        send(&InkleDrawingLabelViewDelegate::labelViewDidChangeEditing);
        break;
    case ui::GestureState::Ended:
        setCenter(estimatedCenter());
        send(&InkleDrawingLabelViewDelegate::labelViewDidEndEditing);
        break;
    default:
        break;
    }
}

void InkleDrawingLabelView::rotateViewPanGesture(ui::PanGestureRecognizer& recognizer) {
    const Point touch = recognizer.locationIn(superview());
    const Rect f = frame();
    // The middle of the frame is the centre the label turns around, and both the angle and the
    // distance of the finger are taken from it.
    const Point m{f.midX(), f.midY()};
    const double angle = std::atan2(touch.y - m.y, touch.x - m.x);
    switch (recognizer.state()) {
    case ui::GestureState::Began: {
        const auto t = transform();
        // Remembers how far the finger's angle is ahead of the label's rotation, so the label does
        // not jump. With the label at 30 degrees and the finger at 45 the difference is 15; moving
        // the finger to 75 turns the label to 60.
        deltaAngle_ = angle - std::atan2(static_cast<float>(t.b), static_cast<float>(t.a));
        // Size and distance are kept from the start of the gesture, and each change scales from
        // them, so rounding does not add up from step to step.
        initialBounds_ = bounds();
        initialDistance_ = labelDistance(m, touch);
        send(&InkleDrawingLabelViewDelegate::labelViewDidBeginEditing);
        break;
    }
    case ui::GestureState::Changed: {
        // Replaces the whole transform with a pure rotation; the size changes through the bounds
        // below instead.
        setTransform(foundation::AffineTransform::rotation(static_cast<float>(angle - deltaAngle_)));
        setNeedsDisplay();
        // A rotation that began on the centre itself has no distance to scale by.
        if (initialDistance_ > 0) {
            // The square root damps the growth: a finger four times as far from the centre doubles
            // each side, so 100 x 60 becomes 200 x 120.
            const double s = std::sqrt(static_cast<float>(labelDistance(m, touch) / initialDistance_));
            const Rect scaled{initialBounds_.origin.x * s, initialBounds_.origin.y * s, initialBounds_.width() * s,
                              initialBounds_.height() * s};
            // The field loses an inset on each side, so this keeps it at least
            // kMinimumScaledMargin + 1 wide and high.
            const double smallest = 2 * globalInset_ + 1 + kMinimumScaledMargin;
            // Once the font size has reached kMaximumGrowingFontSize, only a step that makes the
            // label narrower passes. A refused step leaves the size alone, but the rotation above
            // still applies.
            if (scaled.width() >= smallest && scaled.height() >= smallest &&
                (fontSize_ < kMaximumGrowingFontSize || scaled.width() < bounds().width())) {
                DynamicFontSize::adjustsFontSizeToFillRect(*labelTextField_, scaled);
                setBounds(scaled);
            }
        }
        send(&InkleDrawingLabelViewDelegate::labelViewDidChangeEditing);
        break;
    }
    case ui::GestureState::Ended:
        send(&InkleDrawingLabelViewDelegate::labelViewDidEndEditing);
        break;
    default:
        break;
    }
}

// ---- Answers to the field

bool InkleDrawingLabelView::textFieldShouldBeginEditing(ui::TextField&) {
    // With the handles hidden, the first tap on the field only shows them and typing is refused;
    // the next tap can start it.
    if (!showEditingHandles_) {
        contentTapped();
        return false;
    }
    return true;
}

void InkleDrawingLabelView::textFieldDidBeginEditing(ui::TextField& field) {
    send(&InkleDrawingLabelViewDelegate::labelViewDidStartEditing);
    DynamicFontSize::adjustsWidthToFillItsContents(field);
}

// Asked before the edit is made, so the field still holds the old text here. The EditingChanged
// action set in buildSubviews fits the box again to the new text. No edit is refused, and typing
// brings hidden handles back.
bool InkleDrawingLabelView::shouldChangeCharactersInRange(ui::TextField& field, graphics::TextRange,
                                                          const std::string&) {
    if (!showEditingHandles_) showEditingHandles();
    DynamicFontSize::adjustsWidthToFillItsContents(field);
    return true;
}

}  // namespace velta
