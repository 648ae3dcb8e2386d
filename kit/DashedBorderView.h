#pragma once
// A rectangle outline dashed 4 on, 3 off, stroked one point wide in its
// colour, not filled: the frame of a draggable text label while it is
// being edited. It takes no touches.

#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

namespace velta {

class DashedBorderView : public ui::View {
public:
    explicit DashedBorderView(foundation::Rect frame = {});
    const char* className() const override { return "DashedBorderView"; }

    graphics::Color strokeColor() const { return strokeColor_; }
    void setStrokeColor(graphics::Color color) { strokeColor_ = color; setNeedsDisplay(); }

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    graphics::Color strokeColor_ = graphics::Color::rgba(1, 0, 0);
};

}  // namespace velta
