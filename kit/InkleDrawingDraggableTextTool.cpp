/*
 * Places a text label over the drawing view and moves it between saved positions, where other
 * tools paint. The label is made once by the view's factory and kept in `labelView_`, even while
 * it is off the screen. The states for the view's history and the tool's own undo and redo lists
 * hold the same kind of position, and both restore it through applyTransform.
 */
#include "kit/InkleDrawingDraggableTextTool.h"

#include "kit/InkleDrawingToolState.h"
#include "kit/InkleDrawingView.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"

namespace velta {

// Only makes the label; it reaches the screen when drawInContext or applyToolState calls
// showLabel. Without a live view or a factory nothing is made, and a later call can try again.
void InkleDrawingDraggableTextTool::setInitialPoint(foundation::Point point) {
    auto view = drawingView.lock();
    if (!view || labelView_ || !view->draggableTextLabelFactory()) return;
    DrawingTextLabelSettings settings;
    settings.frame = {point.x, point.y, kLabelWidth, kLabelHeight};
    settings.fontSize = kFontSize;
    settings.fontName = view->draggableTextFontName().empty() ? graphics::Font::kSystemFontName
                                                              : view->draggableTextFontName();
    settings.textColor = lineColor.color;
    settings.closeImage = view->draggableTextCloseImage();
    settings.rotateImage = view->draggableTextRotateImage();
    labelView_ = view->draggableTextLabelFactory()(settings, view);
}

void InkleDrawingDraggableTextTool::showLabel() {
    auto view = drawingView.lock();
    if (!view || !labelView_) return;
    auto label = labelView_->labelView();
    // A label that already has a parent is left there, so repeated drawing does not add it again.
    if (label && !label->superview()) view->addSubview(label);
}

void InkleDrawingDraggableTextTool::drawInContext(graphics::Context&) { showLabel(); }

InkleDrawingLabelViewTransform InkleDrawingDraggableTextTool::currentPosition() const {
    auto label = labelView_ ? labelView_->labelView() : nullptr;
    if (!label) return {};
    return {label->transform(), label->center(), label->bounds()};
}

std::shared_ptr<InkleDrawingToolState> InkleDrawingDraggableTextTool::captureToolState() {
    return InkleDrawingToolState::stateForToolCapturePosition(shared_from_this(), true);
}

// The type stored here must be exactly the one applyToolState casts to, or the position is skipped
// on restore.
std::any InkleDrawingDraggableTextTool::capturePositionObject() {
    return std::make_shared<InkleDrawingLabelViewTransform>(currentPosition());
}

void InkleDrawingDraggableTextTool::applyToolState(const InkleDrawingToolState& state) {
    using Position = std::shared_ptr<InkleDrawingLabelViewTransform>;
    // The pointer form of any_cast answers null for an empty object or another type; such a state
    // just shows the label again.
    if (const auto* position = std::any_cast<Position>(&state.positionObject); position && *position)
        applyTransform(**position);
    showLabel();
}

void InkleDrawingDraggableTextTool::applyTransform(const InkleDrawingLabelViewTransform& position) {
    auto label = labelView_ ? labelView_->labelView() : nullptr;
    if (!label) return;
    ui::animate(kMoveSeconds, [&] {
        // Centre, transform and bounds are restored rather than the frame, which does not describe
        // a rotated view.
        label->setCenter(position.center);
        label->setTransform(position.transform);
        label->setBounds(position.bounds);
    });
    labelView_->resizeInRect(position.bounds);
}

void InkleDrawingDraggableTextTool::hideHandle() {
    if (labelView_) labelView_->hideEditingHandles();
}

void InkleDrawingDraggableTextTool::undraw() {
    auto label = labelView_ ? labelView_->labelView() : nullptr;
    if (label) label->removeFromSuperview();
}

// Call it before a move, since undo returns to the position stored here. A new move also makes the
// old redo positions invalid.
void InkleDrawingDraggableTextTool::capturePosition() {
    undoPositions_.push_back(currentPosition());
    redoPositions_.clear();
}

void InkleDrawingDraggableTextTool::undo() {
    if (undoPositions_.empty()) return;
    // The present position is saved before applyTransform changes it: with A captured and the
    // label now at B, undo keeps B for redo and moves to A.
    redoPositions_.push_back(currentPosition());
    applyTransform(undoPositions_.back());
    undoPositions_.pop_back();
}

bool InkleDrawingDraggableTextTool::redo() {
    if (!redoPositions_.empty()) {
        undoPositions_.push_back(currentPosition());
        applyTransform(redoPositions_.back());
        redoPositions_.pop_back();
    }
    // Also true when there was nothing to redo in the first place.
    return redoPositions_.empty();
}

bool InkleDrawingDraggableTextTool::canRedo() const {
    auto label = labelView_ ? labelView_->labelView() : nullptr;
    // A label taken off by undraw cannot redo until it is shown again.
    return !redoPositions_.empty() && label && label->superview();
}

}  // namespace velta
