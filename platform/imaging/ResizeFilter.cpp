#include "platform/imaging/ResizeFilter.h"

#include "platform/graphics/ImageOps.h"

namespace imaging {

graphics::ImagePtr ResizeFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr&) {
    const auto& in = *inputs[0];
    if (in.pixelWidth() == width_ && in.pixelHeight() == height_) return in.copy();
    const double scale = in.scale() > 0 ? in.scale() : 1;
    auto out = graphics::ImageOps::resize(in, foundation::Size{width_ / scale, height_ / scale},
                                          graphics::ResizeMode::Stretch, graphics::ResizeQuality::High);
    if (out) out->setScale(1);
    return out;
}

}  // namespace imaging
