#pragma once
// A history record of the drawing view: the tool it belongs to and, for
// tools that keep a position (the text tool), where it was when recorded.

#include <any>
#include <memory>

namespace velta {

class InkleDrawingTool;

class InkleDrawingToolState {
public:
    // A state with the tool and no position.
    static std::shared_ptr<InkleDrawingToolState> stateForTool(std::shared_ptr<InkleDrawingTool> tool);
    // With `capturePosition` and a tool that answers capturePositionObject,
    // the state also holds that position.
    static std::shared_ptr<InkleDrawingToolState> stateForToolCapturePosition(std::shared_ptr<InkleDrawingTool> tool,
                                                                              bool capturePosition);

    std::shared_ptr<InkleDrawingTool> tool;
    std::any positionObject;
    bool hasPositionObject() const { return positionObject.has_value(); }
};

using InkleDrawingToolStatePtr = std::shared_ptr<InkleDrawingToolState>;

}  // namespace velta
