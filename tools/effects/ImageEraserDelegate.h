#pragma once
// The eraser's answer: the erased picture (transparent where wiped) and the
// screen that made it (callers read its accessibility value).

#include "platform/graphics/Image.h"

namespace velta {

class ImageEraserViewController;

class ImageEraserDelegate {
public:
    virtual ~ImageEraserDelegate() = default;
    virtual void ImageEraserDidFinishWithErasedImage(const graphics::ImagePtr& /*picture*/,
                                                     ImageEraserViewController& /*controller*/) {}
};

}  // namespace velta
