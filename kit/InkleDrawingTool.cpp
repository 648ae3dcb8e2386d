/*
 * Brackets a tool's painting with a context save and restore, and supplies position-free defaults
 * for history and freehand points.
 */
#include "kit/InkleDrawingTool.h"

#include "kit/InkleDrawingToolState.h"

namespace velta {

void InkleDrawingTool::draw(graphics::Context& context) {
    context.save();
    drawInContext(context);
    context.restore();
}

std::shared_ptr<InkleDrawingToolState> InkleDrawingTool::captureToolState() {
    // Throws std::bad_weak_ptr unless a shared_ptr already owns the tool.
    return InkleDrawingToolState::stateForTool(shared_from_this());
}

foundation::Rect InkleDrawingTool::addPathPreviousPreviousPoint(foundation::Point, foundation::Point,
                                                                foundation::Point) {
    return {};
}

}  // namespace velta
