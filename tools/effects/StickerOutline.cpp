/*
 * Turns a cut-out picture and its cut path into a new picture with a coloured stroke along the
 * cut. drawOutlineOn builds the enlarged canvas and draws the picture; outlineTransform supplies
 * the map that lays the path over it. Both use the same width as margin, so they must get the same
 * clamped value.
 */
#include "tools/effects/StickerOutline.h"

#include <algorithm>

#include "platform/graphics/Context.h"
#include "tools/effects/EffectCanvas.h"

namespace velta {

using foundation::AffineTransform;
using foundation::Size;
using Type = graphics::PathElement::Type;

std::optional<AffineTransform> StickerOutline::outlineTransform(const graphics::Path& path, Size pictureSize,
                                                                double width) {
    const double boxHeight = path.controlPointBounds().height();
    // The negated test also turns away a NaN height, and it keeps the division below from dividing
    // by zero.
    if (!(boxHeight > 0)) return std::nullopt;
    const double s = pictureSize.height / boxHeight;
    double left = 99999, top = 99999;
    for (const auto& e : path.elements()) {
        if (e.type == Type::Close) continue;
        // The end point is the last one of an element, after its control points, so a curve's
        // handles never move left or top.
        const int end = e.type == Type::CurveTo ? 2 : e.type == Type::QuadCurveTo ? 1 : 0;
        left = std::min(left, e.points[end].x);
        top = std::min(top, e.points[end].y);
    }
    // With box height 200, picture height 100 and width 20, s is 0.5 and a leftmost, topmost end
    // point (40, 60) lands on (20, 20), the picture's corner.
    return AffineTransform::translation(-left, -top)
        .concat(AffineTransform::scale(s, s))
        .concat(AffineTransform::translation(width, width));
}

graphics::ImagePtr StickerOutline::drawOutlineOn(const graphics::ImagePtr& picture, const graphics::Path& path,
                                                 graphics::Color color, double width, double screenScale) {
    if (!picture) return nullptr;
    // A negative width would make the canvas smaller than the picture.
    width = std::max(0.0, width);
    const Size size = picture->size();
    const Size canvasSize{size.width + 2 * width, size.height + 2 * width};
    const EffectCanvasSize budget = effectCanvasSize(canvasSize, screenScale);
    if (budget.pixelWidth <= 0 || budget.pixelHeight <= 0) return nullptr;
    auto canvas = graphics::Context::create(canvasSize, budget.scale);
    if (!canvas) return nullptr;
    canvas->drawImage(*picture, {width, width, size.width, size.height});
    graphics::Path outline = path;
    outline.close();
    if (auto map = outlineTransform(outline, size, width)) {
        canvas->setStrokeColor(color);
        // Line width is in points, so at scale 2 one pixel is 0.5.
        canvas->setLineWidth(width > 0 ? width : 1 / budget.scale);
        canvas->setLineJoin(graphics::LineJoin::Round);
        canvas->strokePath(outline.transformed(*map));
    }
    graphics::ImagePtr out = canvas->image();
    canvas.reset();  // flushes the drawing into `out`
    return out;
}

}  // namespace velta
