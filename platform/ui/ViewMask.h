#pragma once
// What a view's drawing is masked by: the alpha of a picture laid over a
// rectangle, or a path (for instance a rectangle with chosen corners rounded).

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace ui {

enum RectCorner : unsigned {
    CornerTopLeft = 1 << 0,
    CornerTopRight = 1 << 1,
    CornerBottomLeft = 1 << 2,
    CornerBottomRight = 1 << 3,
    AllCorners = 0xF,
};

// A rectangle with the chosen corners rounded by `radius` (clamped to half
// the shorter side).
graphics::Path roundedRectPath(const foundation::Rect& rect, double radius, unsigned corners = AllCorners);

struct ViewMask {
    // Picture mask: the picture's alpha stretched over `rect` (bounds coordinates).
    graphics::ImagePtr picture;
    foundation::Rect rect;
    // Path mask (used when there is no picture), in bounds coordinates.
    graphics::Path path;

    static ViewMask fromPicture(graphics::ImagePtr image, foundation::Rect rect) {
        ViewMask m;
        m.picture = std::move(image);
        m.rect = rect;
        return m;
    }
    static ViewMask fromPath(graphics::Path path) {
        ViewMask m;
        m.path = std::move(path);
        return m;
    }
    static ViewMask roundedRect(const foundation::Rect& rect, double radius, unsigned corners = AllCorners) {
        return fromPath(roundedRectPath(rect, radius, corners));
    }
};

}  // namespace ui
