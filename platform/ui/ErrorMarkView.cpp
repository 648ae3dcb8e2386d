/*
 * Strokes a ring with a diagonal cross at its centre, sized to the shorter side of the bounds.
 */
#include "platform/ui/ErrorMarkView.h"

#include <algorithm>

#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace ui {

void ErrorMarkView::draw(graphics::Context& context, const foundation::Rect&) {
    foundation::Rect b = bounds();
    // Half the line width is given up so the stroke stays within the bounds: 36 by 36 with a line
    // of 2 gives 18 - 1 = 17.
    double radius = std::min(b.width(), b.height()) / 2 - lineWidth / 2;
    if (radius <= 0) return;
    foundation::Point c{b.midX(), b.midY()};
    context.setLineWidth(lineWidth);
    context.setStrokeColor(color);
    context.strokeEllipse({c.x - radius, c.y - radius, 2 * radius, 2 * radius});
    double arm = radius * 0.4;
    graphics::Path cross;
    cross.moveTo({c.x - arm, c.y - arm});
    cross.lineTo({c.x + arm, c.y + arm});
    cross.moveTo({c.x + arm, c.y - arm});
    cross.lineTo({c.x - arm, c.y + arm});
    context.setLineCap(graphics::LineCap::Round);
    context.strokePath(cross);
}

}  // namespace ui
