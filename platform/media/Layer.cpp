/*
 * Converts between a layer's frame in its parent and its bounds and position, and works out the
 * values it presents at a movie time. Each presented value starts from a base, which animations
 * with a matching key path replace while they have effect.
 */
#include "platform/media/Layer.h"

namespace media {

void Layer::setFrame(const foundation::Rect& frame) {
    bounds = foundation::Rect(0, 0, frame.width(), frame.height());
    // With the default anchor of 0.5, a frame at (10, 20) sized 100 x 40 gets position (60, 40).
    position = {frame.minX() + anchorPoint.x * frame.width(), frame.minY() + anchorPoint.y * frame.height()};
}

foundation::Rect Layer::frame() const {
    return foundation::Rect(position.x - anchorPoint.x * bounds.width(), position.y - anchorPoint.y * bounds.height(),
                            bounds.width(), bounds.height());
}

void Layer::insertSublayer(LayerPtr layer, size_t index) {
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<long>(index), std::move(layer));
}

static double animated(const std::map<std::string, LayerAnimation>& animations, const char* keyPath, double t,
                       double model) {
    double value = model;
    // The map runs in key order, so among several active animations of one property the greatest
    // key wins, not the one added last.
    for (const auto& [key, a] : animations)
        if (a.keyPath == keyPath)
            if (auto v = a.valueAt(t)) value = *v;
    return value;
}

double Layer::opacityAt(double t) const { return animated(animations_, "opacity", t, opacity); }
double Layer::scaleAt(double t) const { return animated(animations_, "transform.scale", t, 1.0); }
double Layer::rotationAt(double t) const { return animated(animations_, "transform.rotation", t, 0.0); }

graphics::ImagePtr Layer::contentsAt(double t) const {
    graphics::ImagePtr picture = contents;
    for (const auto& [key, a] : animations_)
        if (a.keyPath == "contents")
            if (auto p = a.contentsAt(t)) picture = p;
    return picture;
}

}  // namespace media
