/*
 * Steps the drawing's history, then sets both buttons from its answers, since one step can change
 * either. After any other change to the history, such as a new stroke, refresh has to be called
 * separately.
 */
#include "kit/DrawingUndoButtons.h"

#include "kit/InkleDrawingView.h"

namespace velta::drawingundo {

void undo(InkleDrawingView& drawing, ui::Button& undoButton, ui::Button& redoButton) {
    drawing.undoLatestStep();
    refresh(drawing, undoButton, redoButton);
}

void redo(InkleDrawingView& drawing, ui::Button& undoButton, ui::Button& redoButton) {
    drawing.redoLatestStep();
    refresh(drawing, undoButton, redoButton);
}

void refresh(const InkleDrawingView& drawing, ui::Button& undoButton, ui::Button& redoButton) {
    undoButton.setEnabled(drawing.canUndo());
    redoButton.setEnabled(drawing.canRedo());
}

}  // namespace velta::drawingundo
