/*
 * Sizes the backdrop so that it covers the whole canvas, and makes its blurred or dotted picture
 * by sending the source through a single still filter. Sizing and filtering share no state, so
 * they can run in either order.
 */
#include "editors/photo/PhotoBackdrop.h"

#include <memory>

#include "platform/imaging/FastGaussianBlurFilter.h"
#include "platform/imaging/PolkaDotFilter.h"
#include "platform/imaging/StillFilter.h"

namespace velta {

// A 200 x 100 picture on a 100 x 100 canvas has rw 0.5 and rh 1, which gives 200 x 100. An empty
// picture gives the canvas size, which also avoids dividing by zero.
foundation::Size PhotoBackdrop::fillSize(foundation::Size canvas, foundation::Size picture) {
    if (picture.width <= 0 || picture.height <= 0) return canvas;
    const float rw = float(canvas.width) / float(picture.width), rh = float(canvas.height) / float(picture.height);
    double width = rh > rw ? double(float(picture.width) * rh) : canvas.width;
    double height = rh < rw ? double(float(picture.height) * rw) : canvas.height;
    return {width, height};
}

graphics::ImagePtr PhotoBackdrop::blurred(const graphics::ImagePtr& source, double radius) {
    if (!source) return nullptr;
    return imaging::filterStill(std::make_shared<imaging::FastGaussianBlurFilter>(radius, kTexelSpacing), source);
}

graphics::ImagePtr PhotoBackdrop::dotted(const graphics::ImagePtr& source, double width) {
    if (!source) return nullptr;
    return imaging::filterStill(std::make_shared<imaging::PolkaDotFilter>(width), source);
}

}  // namespace velta
