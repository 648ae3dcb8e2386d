#pragma once
// The tool kinds of the drawing view's `drawTool`.

#include <cstdint>

namespace velta {

enum InkleDrawingToolType : int32_t {
    InkleDrawingToolTypeBrush = 0,           // glow brush
    InkleDrawingToolTypePen = 1,
    InkleDrawingToolTypePattern = 2,         // picture stamped along the stroke
    InkleDrawingToolTypeLine = 3,
    InkleDrawingToolTypeArrow = 4,
    InkleDrawingToolTypeRectangleStroke = 5,
    InkleDrawingToolTypeRectangleFill = 6,
    InkleDrawingToolTypeEllipseStroke = 7,
    InkleDrawingToolTypeEllipseFill = 8,
    InkleDrawingToolTypeEraser = 9,
    InkleDrawingToolTypeEraserBrush = 10,    // soft eraser
    InkleDrawingToolTypeDraggableText = 11,
    InkleDrawingToolTypeCustom = 12,         // the view's customDrawTool
};

}  // namespace velta
