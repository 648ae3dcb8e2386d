#pragma once
// Draws an animation tool's layer tree over a composed video frame at one
// movie time.

#include "platform/graphics/Image.h"
#include "platform/media/AnimationTool.h"

typedef struct _cairo cairo_t;

namespace media {

class LayerRenderer {
public:
    // Draws `tool.parentLayer` into `target` (black first), with `videoFrame`
    // as the contents of every video layer, as things stand at `seconds`.
    static void render(const AnimationTool& tool, const graphics::ImagePtr& videoFrame, double seconds,
                       graphics::Image& target);

private:
    LayerRenderer(const AnimationTool& tool, graphics::ImagePtr frame, double t) : tool_(tool), frame_(std::move(frame)), t_(t) {}
    void draw(cairo_t* cr, const Layer& layer, const foundation::AffineTransform& parentToCanvas);
    void drawBody(cairo_t* cr, const Layer& layer, const foundation::AffineTransform& toCanvas);
    void drawContents(cairo_t* cr, const Layer& layer, const graphics::Image& picture, const foundation::AffineTransform& toCanvas);
    bool isVideoLayer(const Layer& layer) const;

    const AnimationTool& tool_;
    graphics::ImagePtr frame_;
    double t_;
};

}  // namespace media
