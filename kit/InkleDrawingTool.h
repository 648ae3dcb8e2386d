#pragma once
// One stroke of the drawing view: the view makes a tool at every touch
// begin, hands it the touch points and asks it to paint itself, live and
// whenever the cached picture is rebuilt.
//
// The view gives every tool `lineWidth`, `lineColor`, `gloColor` and
// `lineAlpha`; the glow brush also `shadowWidth`, the pattern stamp
// `lineSpacing` and `brushImage`. A tool that does not use a value just
// holds it.
//
// draw() paints into the context it is given. Whatever a tool changes on the
// context (alpha, colours, width, caps, shadow, blend mode, transform) is
// undone when draw() returns, so a stroke looks the same whatever was drawn
// before it: the full rebuild of the cache equals the picture built stroke
// by stroke.

#include <any>
#include <functional>
#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"

namespace velta {

class InkleDrawingToolState;

class InkleDrawingTool : public std::enable_shared_from_this<InkleDrawingTool> {
public:
    virtual ~InkleDrawingTool() = default;

    // Touch-begin point; shape tools keep it as their first point.
    virtual void setInitialPoint(foundation::Point point) { (void)point; }
    // A move of shape tools: the previous and the current touch point.
    virtual void moveFromPoint(foundation::Point from, foundation::Point to) { (void)from; (void)to; }
    // Paints the tool into `context`, leaving the context's state as it was.
    void draw(graphics::Context& context);

    // A new history record for this tool; the text tool's carries its
    // position, every other tool's none.
    virtual std::shared_ptr<InkleDrawingToolState> captureToolState();

    // Freehand tools (glow brush, pen, erasers, pattern stamp) take the
    // touch points through the smoothing step and answer the box to redisplay.
    virtual bool isFreehandTool() const { return false; }
    virtual foundation::Rect addPathPreviousPreviousPoint(foundation::Point previousPrevious,
                                                          foundation::Point previous,
                                                          foundation::Point current);
    // How far the tool's painting reaches beyond its path, in points (half
    // the stroke, and a glow's offset and three sigmas of its blur).
    virtual double drawingReach() const { return lineWidth / 2 + 2; }
    virtual bool isTextTool() const { return false; }
    virtual bool isGlowBrushTool() const { return false; }
    virtual bool isRectangleTool() const { return false; }

    // Optional operations: only tools that keep a position answer them.
    virtual bool answersApplyToolState() const { return false; }
    virtual void applyToolState(const InkleDrawingToolState& state) { (void)state; }
    virtual bool answersCapturePositionObject() const { return false; }
    virtual std::any capturePositionObject() { return {}; }

    // Settings handed over by the drawing view. `lineColor` may be a pattern
    // colour: its picture is tiled at the view's coordinates.
    graphics::Paint lineColor = graphics::Paint::solid(graphics::Color::black());
    graphics::Color gloColor = graphics::Color::black();
    double lineAlpha = 1;
    double lineWidth = 1;
    double lineSpacing = 0;
    double shadowWidth = 0;
    graphics::ImagePtr brushImage;

protected:
    // The painting itself; draw() saves the context state around it.
    virtual void drawInContext(graphics::Context& context) = 0;
};

using InkleDrawingToolPtr = std::shared_ptr<InkleDrawingTool>;

}  // namespace velta
