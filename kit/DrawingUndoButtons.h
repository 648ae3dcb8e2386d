#pragma once
// The undo and redo buttons of the drawing screens: a step back or forward
// on the drawing view, then each button enabled only while it has a step.

#include "platform/ui/Button.h"

namespace velta {

class InkleDrawingView;

namespace drawingundo {

void undo(InkleDrawingView& drawing, ui::Button& undoButton, ui::Button& redoButton);
void redo(InkleDrawingView& drawing, ui::Button& undoButton, ui::Button& redoButton);
void refresh(const InkleDrawingView& drawing, ui::Button& undoButton, ui::Button& redoButton);

}  // namespace drawingundo

}  // namespace velta
