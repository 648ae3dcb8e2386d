#pragma once
// What the drawing view tells its owner; every message is optional.

#include <memory>

#include "kit/InkleDrawingTool.h"

namespace velta {

class InkleDrawingView;

class InkleDrawingViewDelegate {
public:
    virtual ~InkleDrawingViewDelegate() = default;
    // A stroke began (after its tool was made and recorded).
    virtual void drawingViewWillBeginDrawUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) {
        (void)view; (void)tool;
    }
    // The stroke moved (never sent for text tools).
    virtual void drawingViewDrawingUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) {
        (void)view; (void)tool;
    }
    // A stroke was committed; also when a text label closes or is first recorded.
    virtual void drawingViewDidEndDrawUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) {
        (void)view; (void)tool;
    }
    virtual void drawingViewDidUndoDrawUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) {
        (void)view; (void)tool;
    }
    virtual void drawingViewDidRedoDrawUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) {
        (void)view; (void)tool;
    }
};

}  // namespace velta
