#pragma once
// Receives the retouched picture from the retouch screen opened by the
// photo editor; optional.

#include "platform/graphics/Image.h"

namespace velta {

class BeautyDelegate {
public:
    virtual ~BeautyDelegate() = default;
    virtual void imagebyAfterBeautyEffect(const graphics::ImagePtr& picture) { (void)picture; }
};

}  // namespace velta
