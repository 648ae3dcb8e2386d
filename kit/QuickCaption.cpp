/*
 * Places, drags and restores a caption field that the caller holds and passes in each time. No
 * state is kept here: whether the caption is shown is read from the field's superview. Dragging
 * and restoring both set a position first and then pass through the same clamp, which keeps the
 * field on the canvas.
 */
#include "kit/QuickCaption.h"

#include <algorithm>

#include "platform/ui/PanGestureRecognizer.h"

namespace velta {

using foundation::Rect;
using graphics::Color;

ui::TextFieldPtr QuickCaption::makeField(std::weak_ptr<ui::TextFieldDelegate> delegate,
                                         std::function<void(ui::GestureRecognizer&)> moved) {
    auto field = std::make_shared<ui::TextField>();
    field->setAutoresizingMask(ui::FlexibleWidth);
    field->setTintColor(Color::whiteColor());
    field->setTextColor(Color::whiteColor());
    field->setTextAlignment(graphics::TextAlignment::Center);
    field->setBackgroundColor(Color::rgba(0, 0, 0, 0.8));
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setAccessibilityLabel("Caption");
    // Empty views serve as the side margins, and the Always modes below keep them whether or not
    // the text is being edited.
    field->setLeftView(std::make_shared<ui::View>(Rect{0, 0, kMargin, kHeight}));
    field->setRightView(std::make_shared<ui::View>(Rect{0, 0, kMargin, kHeight}));
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setRightViewMode(ui::TextFieldViewMode::Always);
    field->setDelegate(std::move(delegate));
    field->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>(std::move(moved)));
    return field;
}

void QuickCaption::reset(ui::TextField& field, const ui::View& canvas) {
    Rect bounds = canvas.bounds();
    // On a canvas 400 high the top is at 170 and the bottom at 200.
    field.setFrame({0, bounds.height() / 2 - kHeight, bounds.width(), kHeight});
}

bool QuickCaption::isShown(const ui::TextFieldPtr& field, const ui::View& canvas) {
    return field && field->superview() == &canvas;
}

void QuickCaption::show(const ui::TextFieldPtr& field, ui::View& canvas, const std::function<void()>& raiseFrontViews) {
    // A caption already on this canvas keeps its text and position.
    if (isShown(field, canvas)) {
        field->becomeFirstResponder();
        return;
    }
    field->setText("");
    reset(*field, canvas);
    canvas.addSubview(field);
    // Runs after the field is added, because a new subview lands in front of the views that must
    // stay above it.
    if (raiseFrontViews) raiseFrontViews();
    field->becomeFirstResponder();
}

void QuickCaption::move(ui::TextField& field, ui::GestureRecognizer& gesture, ui::View& canvas) {
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&gesture);
    if (!pan) return;
    auto centre = field.center();
    field.setCenter({centre.x, centre.y + pan->translationIn(&canvas).y});
    keepOnCanvas(field, canvas);
    // Zeroing the translation makes each call carry only the movement since the last. Otherwise a
    // drag reported as 10 and then 15 would move the field 25.
    pan->setTranslation({0, 0}, &canvas);
}

void QuickCaption::keepOnCanvas(ui::TextField& field, const ui::View& canvas) {
    double half = field.bounds().height() / 2;
    // The inner max keeps the upper limit from falling below the lower, which std::clamp does not
    // allow. For a field 30 high, a canvas of 400 gives 15 to 385, and one of 20 gives just 15.
    double y = std::clamp(field.center().y, half, std::max(half, canvas.bounds().height() - half));
    field.setCenter({field.center().x, y});
}

void QuickCaption::restore(const ui::TextFieldPtr& field, ui::View& canvas, const std::string& text, double y) {
    field->setText(text);
    Rect frame = field->frame();
    field->setFrame({frame.origin.x, y, frame.width(), frame.height()});
    canvas.addSubview(field);
    // A field 30 high restored at y 390 on a canvas 400 high ends with its top at 370.
    keepOnCanvas(*field, canvas);
}

void QuickCaption::returned(ui::TextField& field) {
    if (field.text().empty()) field.removeFromSuperview();
    field.resignFirstResponder();
}

}  // namespace velta
