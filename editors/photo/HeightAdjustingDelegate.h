#pragma once
// Receives the stretched picture from the height adjust screen; optional.

#include "platform/graphics/Image.h"

namespace velta {

class HeightAdjustingDelegate {
public:
    virtual ~HeightAdjustingDelegate() = default;
    virtual void imagebyAdjustingHeightEffect(const graphics::ImagePtr& picture) { (void)picture; }
};

}  // namespace velta
