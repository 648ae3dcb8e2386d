#pragma once
// The text tool: its "stroke" is a text label placed over the drawing view
// (it never paints into the picture). The label is made at the touch end
// point, 50 x 100, font size 18, in the view's text font (the system font
// when none), the tool's colour and the view's handle pictures; its
// messages go to the drawing view. Its history states carry the label's
// position, so undo and redo move the label back (animated over 0.3 s,
// its font fitted to the restored bounds).
//
// It also keeps a position history of its own (capturePosition, undo,
// redo), which the drawing view does not use.

#include <memory>
#include <vector>

#include "kit/DrawingTextLabel.h"
#include "kit/InkleDrawingLabelViewTransform.h"
#include "kit/InkleDrawingTool.h"

namespace velta {

class InkleDrawingView;

class InkleDrawingDraggableTextTool : public InkleDrawingTool {
public:
    static constexpr double kLabelWidth = 50;
    static constexpr double kLabelHeight = 100;
    static constexpr double kFontSize = 18;
    static constexpr double kMoveSeconds = 0.3;

    bool isTextTool() const override { return true; }
    // Makes the label at `point` (once).
    void setInitialPoint(foundation::Point point) override;

    // Its states carry the label's position.
    std::shared_ptr<InkleDrawingToolState> captureToolState() override;
    bool answersApplyToolState() const override { return true; }
    void applyToolState(const InkleDrawingToolState& state) override;
    bool answersCapturePositionObject() const override { return true; }
    // A shared InkleDrawingLabelViewTransform (all zero without a label).
    std::any capturePositionObject() override;

    void applyTransform(const InkleDrawingLabelViewTransform& position);
    void hideHandle();
    // Takes the label off the screen.
    void undraw();
    // Puts the label on the drawing view when it is not on screen.
    void showLabel();

    void capturePosition();
    void undo();
    // Whether no further redo is possible afterwards.
    bool redo();
    bool canUndo() const { return !undoPositions_.empty(); }
    bool canRedo() const;

    std::weak_ptr<InkleDrawingView> drawingView;
    const std::shared_ptr<DrawingTextLabel>& labelView() const { return labelView_; }

protected:
    void drawInContext(graphics::Context& context) override;

private:
    InkleDrawingLabelViewTransform currentPosition() const;
    std::shared_ptr<DrawingTextLabel> labelView_;
    std::vector<InkleDrawingLabelViewTransform> undoPositions_, redoPositions_;
};

}  // namespace velta
