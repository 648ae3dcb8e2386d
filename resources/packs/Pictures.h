#pragma once
// Small picture helpers shared by the pack builders: drawing surfaces,
// thumbnails, tiled previews and trimming transparent margins.

#include <functional>
#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"

namespace packs {

class Pictures {
public:
    // A drawing context over a new picture of w x h pixels (one point per
    // pixel); throws std::runtime_error when it cannot be made.
    static std::unique_ptr<graphics::Context> canvas(int width, int height, bool opaque);
    // Sets every pixel of the context's picture to `colorAt(x, y)` (drawn
    // before any other drawing of that context).
    static void fillPixels(graphics::Context& context, const std::function<graphics::Color(int, int)>& colorAt);
    // The picture scaled to cover w x h, cropped centred.
    static graphics::ImagePtr thumbnail(const graphics::Image& picture, int width, int height);
    // w x h covered with `tile` repeated, each tile `tileSide` pixels wide.
    static graphics::ImagePtr tiled(const graphics::ImagePtr& tile, int width, int height, double tileSide);
    // The smallest pixel rectangle holding every pixel whose alpha is above
    // `threshold` (0..255); empty when there is none.
    static foundation::Rect opaqueBounds(const graphics::Image& picture, int threshold = 8);
    // The opaque part of `picture`, scaled to fit a transparent side x side
    // square with `margin` pixels free on every side, centred.
    static graphics::ImagePtr trimmedToSquare(const graphics::Image& picture, int side, double margin);
};

}  // namespace packs
