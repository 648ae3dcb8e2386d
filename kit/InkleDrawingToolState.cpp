/*
 * Builds history records that share ownership of their tool, so an undone stroke stays alive while
 * a record refers to it.
 */
#include "kit/InkleDrawingToolState.h"

#include "kit/InkleDrawingTool.h"

namespace velta {

std::shared_ptr<InkleDrawingToolState> InkleDrawingToolState::stateForTool(std::shared_ptr<InkleDrawingTool> tool) {
    return stateForToolCapturePosition(std::move(tool), false);
}

std::shared_ptr<InkleDrawingToolState> InkleDrawingToolState::stateForToolCapturePosition(
    std::shared_ptr<InkleDrawingTool> tool, bool capturePosition) {
    auto state = std::make_shared<InkleDrawingToolState>();
    // The position is read before the next line moves the tool pointer away.
    if (capturePosition && tool && tool->answersCapturePositionObject()) state->positionObject = tool->capturePositionObject();
    state->tool = std::move(tool);
    return state;
}

}  // namespace velta
