#pragma once
// A burnt-in layer: a small tree of rectangles drawn over the video of an
// export, evaluated at every frame time.
//
// Geometry follows the usual layer model: `bounds` is the layer's own
// coordinate space, `position` is where its anchor point sits in the
// parent's space, and `transform` turns and scales it about the anchor.
// The outermost space has its origin at the bottom-left (y up); a layer
// with geometryFlipped lays out its sublayers from the top-left instead.
// Pictures always appear upright.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/media/LayerAnimation.h"

namespace media {

class Layer;
using LayerPtr = std::shared_ptr<Layer>;

enum class ContentsGravity {
    Resize, ResizeAspect, ResizeAspectFill, Center,
    Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight,
};

class Layer {
public:
    static LayerPtr create() { return std::make_shared<Layer>(); }

    foundation::Rect bounds;
    foundation::Point position;
    foundation::Point anchorPoint{0.5, 0.5};
    foundation::AffineTransform transform;
    double opacity = 1;
    bool hidden = false;
    bool geometryFlipped = false;
    graphics::Color backgroundColor = graphics::Color::clear();
    double cornerRadius = 0;
    bool masksToBounds = false;
    double borderWidth = 0;
    graphics::Color borderColor = graphics::Color::black();

    graphics::ImagePtr contents;
    foundation::Rect contentsRect{0, 0, 1, 1};  // unit rectangle of the picture shown
    ContentsGravity contentsGravity = ContentsGravity::Resize;
    double contentsScale = 1;                   // picture pixels per point

    // The alpha of `mask` (drawn in this layer's space) masks the layer.
    LayerPtr mask;

    graphics::Color shadowColor = graphics::Color::black();
    double shadowOpacity = 0;
    foundation::Size shadowOffset{0, -3};
    double shadowRadius = 3;

    // Sets bounds (at the origin) and position from a rectangle in the
    // parent's space; only meaningful with an identity transform.
    void setFrame(const foundation::Rect& frame);
    foundation::Rect frame() const;

    void addSublayer(LayerPtr layer) { sublayers_.push_back(std::move(layer)); }
    void insertSublayer(LayerPtr layer, size_t index);
    const std::vector<LayerPtr>& sublayers() const { return sublayers_; }
    void removeAllSublayers() { sublayers_.clear(); }

    void addAnimation(const LayerAnimation& animation, const std::string& key) { animations_[key] = animation; }
    void removeAnimation(const std::string& key) { animations_.erase(key); }
    const std::map<std::string, LayerAnimation>& animations() const { return animations_; }

    // The presented values at movie time t (the model values when no
    // animation touches them).
    double opacityAt(double t) const;
    double scaleAt(double t) const;
    double rotationAt(double t) const;
    graphics::ImagePtr contentsAt(double t) const;

private:
    std::vector<LayerPtr> sublayers_;
    std::map<std::string, LayerAnimation> animations_;
};

}  // namespace media
