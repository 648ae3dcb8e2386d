// The gestures of a text layer: tap, drag with centre guides, pinch,
// two-finger turn, the rotate-and-scale handle and the width handle.

#include <cmath>

#include "kit/FeaturedLabel.h"
#include "kit/TextLayerGeometry.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/RotationGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace velta {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// A recogniser whose action reaches the layer only while it lives.
template <typename Recognizer>
std::shared_ptr<Recognizer> recognizerFor(const std::shared_ptr<FeaturedLabel>& label,
                                          void (FeaturedLabel::*handler)(Recognizer&)) {
    // The view keeps the recogniser and the recogniser keeps this closure, so a strong pointer
    // here would make a cycle and the layer would never be freed.
    std::weak_ptr<FeaturedLabel> weak = label;
    auto recognizer = std::make_shared<Recognizer>([weak, handler](ui::GestureRecognizer& r) {
        // The downcast holds because the closure is handed only to the Recognizer built in this
        // same call.
        if (auto l = weak.lock()) ((*l).*handler)(static_cast<Recognizer&>(r));
    });
    recognizer->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(label));
    return recognizer;
}

bool isEnd(ui::GestureState s) {
    return s == ui::GestureState::Ended || s == ui::GestureState::Cancelled || s == ui::GestureState::Failed;
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void FeaturedLabel::installGestures() {
    // shared_from_this needs a shared_ptr that already owns the layer, so this cannot run from the
    // constructor.
    auto self = std::static_pointer_cast<FeaturedLabel>(shared_from_this());
    auto tap = std::make_shared<ui::TapGestureRecognizer>([w = std::weak_ptr<FeaturedLabel>(self)](auto&) {
        if (auto l = w.lock()) l->tapped();
    });
    tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self));
    // Kept as a bare address for shouldReceiveTouch to compare with.
    tapRecognizer_ = tap.get();
    addGestureRecognizer(tap);

    auto move = recognizerFor<ui::PanGestureRecognizer>(self, &FeaturedLabel::dragged);
    // One finger at most, which leaves two-finger touches to the pinch and the turn.
    move->setMaximumNumberOfTouches(1);
    moveRecognizer_ = move.get();
    addGestureRecognizer(move);
    addGestureRecognizer(recognizerFor<ui::PinchGestureRecognizer>(self, &FeaturedLabel::pinched));
    addGestureRecognizer(recognizerFor<ui::RotationGestureRecognizer>(self, &FeaturedLabel::rotated));

    auto turn = recognizerFor<ui::PanGestureRecognizer>(self, &FeaturedLabel::rotateAndScale);
    turn->setMaximumNumberOfTouches(1);
    // Attached to the button and not to the layer, so its view() is the handle and
    // shouldRecognizeSimultaneously refuses to pair it with the layer's own gestures.
    btnBottomRight_->addGestureRecognizer(turn);
    auto widen = recognizerFor<ui::PanGestureRecognizer>(self, &FeaturedLabel::widthDragged);
    widen->setMaximumNumberOfTouches(1);
    btnWidth_->addGestureRecognizer(widen);
}

bool FeaturedLabel::shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) {
    // A finger on a handle belongs to the handle: the layer's own tap and
    // drag leave it alone, so handle taps and handle drags reach their ends.
    if (&recognizer != tapRecognizer_ && &recognizer != moveRecognizer_) return true;
    auto view = touch.view();
    // The descendant test also catches a touch that lands on a view nested inside a handle. A
    // touch without a view counts as one on the layer.
    for (const auto& handle : {btnTopLeft_, btnTopRight_, btnBottomLeft_, btnBottomRight_, btnWidth_})
        if (view && (view == handle || view->isDescendantOf(handle.get()))) return false;
    return true;
}

// Two recognisers run together only when both sit on the layer itself, so one two-finger movement
// can pinch and turn at once.
bool FeaturedLabel::shouldRecognizeSimultaneously(ui::GestureRecognizer& a, ui::GestureRecognizer& b) {
    auto va = a.view();
    return va && va == b.view() && va.get() == this;
}

// ---- Tap

void FeaturedLabel::tapped() {
    send(&FeaturedLabelDelegate::featuredLabelTapped);
    // Editors start editing in their answer to the tap; a layer placed on a
    // view with no editor behind it starts editing itself.
    if (!delegate()) textView_->becomeFirstResponder();
    // Read after the delegate has answered, so a transform it sets there is the one the swell
    // starts from and returns to. The completion block outlives this call and therefore holds its
    // own copy, with only a weak pointer to the layer.
    const foundation::AffineTransform before = transform();
    std::weak_ptr<FeaturedLabel> weak = std::static_pointer_cast<FeaturedLabel>(shared_from_this());
    ui::animate(
        0.1, 0, ui::AnimationNone,
        [&] {
            showEditingHandles();
            setTransform(before.scaled(1.2, 1.2));
        },
        [weak, before](bool) {
            if (auto label = weak.lock()) ui::animate(0.1, [&] { label->setTransform(before); });
        });
}

// ---- Drag with centre guides

void FeaturedLabel::dragged(ui::PanGestureRecognizer& pan) {
    const ui::GestureState state = pan.state();
    if (state == ui::GestureState::Began) send(&FeaturedLabelDelegate::stickerStartMovement);
    // Tested before the canvas, so the editor still hears the end of a drag if the layer has lost
    // its superview meanwhile.
    if (isEnd(state)) {
        send(&FeaturedLabelDelegate::stickerEndMovement);
        return;
    }
    View* canvas = superview();
    if (state != ui::GestureState::Changed || !canvas) return;
    const Point t = pan.translationIn(canvas);
    Point c{center().x + t.x, center().y + t.y};
    const Rect cb = canvas->bounds();
    const double midY = cb.height() / 2, midX = cb.width() / 2;
    // Each axis snaps on its own. On a canvas 400 high the middle is 200: a centre at 198.5 moves
    // to 200 and is reported as aligned, one at 197.9 stays where it is.
    if (c.y >= midY - 2 && c.y <= midY + 2) {
        c.y = midY;
        send(&FeaturedLabelDelegate::stickerAlignedVertically);
    } else {
        send(&FeaturedLabelDelegate::stickerNotAlignedVertically);
    }
    if (c.x >= midX - 2 && c.x <= midX + 2) {
        c.x = midX;
        send(&FeaturedLabelDelegate::stickerAlignedHorizontally);
    } else {
        send(&FeaturedLabelDelegate::stickerNotAlignedHorizontally);
    }
    setCenter(c);
    // The step is already in the centre. Without this reset the next call would add the same
    // distance again.
    pan.setTranslation({0, 0}, canvas);
}

// ---- Pinch: scales the font, not the view

void FeaturedLabel::pinched(ui::PinchGestureRecognizer& pinch) {
    const ui::GestureState state = pinch.state();
    if (state == ui::GestureState::Began) {
        initialBounds_ = bounds();
        lastFontSize_ = currentFont().pointSize();
        send(&FeaturedLabelDelegate::stickerStartMovement);
    } else if (state == ui::GestureState::Changed) {
        // The recogniser's scale counts from the start of the pinch and is not reset, so it
        // multiplies the size saved at Began. From 30 points, scales of 1.5 and then 2 give 45 and
        // 60; multiplying the current size would give 90.
        applyCurrentFont(currentFont().withSize(lastFontSize_ * pinch.scale()));
        fitWhileScaling(pinch.scale());
    } else if (isEnd(state)) {
        endScaling();
    }
}

// Shared end of the pinch and the rotate-and-scale drag. A `finalWidth_` of 0 means free width and
// has to stay 0; a fixed width takes the width the text view reached while scaling, so later fits
// wrap there. `textFont_` takes the scaled font.
void FeaturedLabel::endScaling() {
    if (finalWidth_ != 0) finalWidth_ = textView_->bounds().width();
    textFont_ = currentFont();
    send(&FeaturedLabelDelegate::stickerEndMovement);
}

// ---- Two-finger turn

void FeaturedLabel::rotated(ui::RotationGestureRecognizer& rotation) {
    if (rotation.state() != ui::GestureState::Began && rotation.state() != ui::GestureState::Changed) return;
    // Adds only the turn since the last step, since the recogniser goes back to 0 below.
    setTransform(transform().rotated(rotation.rotation()));
    rotation.setRotation(0);
}

// ---- Rotate-and-scale handle

void FeaturedLabel::rotateAndScale(ui::PanGestureRecognizer& pan) {
    View* canvas = superview();
    const ui::GestureState state = pan.state();
    // Comes before the canvas check so that the scaled font and width are stored even without a
    // superview.
    if (isEnd(state)) {
        endScaling();
        return;
    }
    if (!canvas) return;
    // Measured in the canvas because the handle turns with the layer, and its own coordinates
    // would shift under the finger.
    const Point p = pan.locationIn(canvas);
    const Point c = center();
    const double angle = std::atan2(p.y - c.y, p.x - c.x);
    if (state == ui::GestureState::Began) {
        touchLocation_ = p;
        lastFontSize_ = currentFont().pointSize();
        const foundation::AffineTransform t = transform();
        // The gap between the finger's angle and the layer's, whose angle is read back from its
        // matrix. With the finger at 45 degrees and the layer at 10 the gap is 35. When the finger
        // reaches 75, `turn` is 35 - 75 = -40 before snapping, and the layer is set to 40, so it
        // does not jump at the start.
        deltaAngle_ = angle - std::atan2(static_cast<float>(t.b), static_cast<float>(t.a));
        initialBounds_ = bounds();
        initialDistance_ = distance(p, c);
        send(&FeaturedLabelDelegate::stickerStartMovement);
        return;
    }
    if (state != ui::GestureState::Changed) return;
    const float turn = static_cast<float>(manageRotationAngle(static_cast<float>(deltaAngle_ - angle)));
    // Replaces the whole transform with a plain rotation, so steps do not add up; size is carried
    // by the font instead.
    setTransform(foundation::AffineTransform::rotation(-turn));
    // A drag that starts exactly on the centre has no distance to divide by and keeps the size.
    // Otherwise, going from 100 to 150 points away turns a 30-point font into 45.
    const double ratio = initialDistance_ > 0 ? distance(p, c) / initialDistance_ : 1;
    applyCurrentFont(currentFont().withSize(lastFontSize_ * ratio));
    send(&FeaturedLabelDelegate::featuredLabelFontChanged);
    fitWhileScaling(ratio);
}

// ---- Width handle

void FeaturedLabel::widthDragged(ui::PanGestureRecognizer& pan) {
    View* canvas = superview();
    if (pan.state() == ui::GestureState::Began) initialBounds_ = bounds();
    if (pan.state() != ui::GestureState::Changed || !canvas) return;
    // The translation counts from Began, hence the saved bounds. It is doubled because the layer
    // grows on both sides of its centre: from 250 wide, a 20-point drag gives bounds of 290, and
    // the text gets that less both margins.
    const double candidate = 2 * pan.translationIn(canvas).x + initialBounds_.width() - 2 * textlayer::kMargin;
    // A text width of 10 or less is ignored and the last accepted one stays. An empty text cannot
    // be widened.
    if (candidate <= 10 || textView_->text().empty()) return;
    finalWidth_ = candidate;
    // The new width can change the line breaks, so the height is measured again at each step.
    const Size fitted = textlayer::fittedTextSize(textView_->attributedText(), finalWidth_);
    setBounds({bounds().origin, {finalWidth_ + 2 * textlayer::kMargin, fitted.height + 2 * textlayer::kMargin}});
    layoutTextViews();
}

}  // namespace velta
