#pragma once
// What the mirror screen hands the screen that opened it (not alone).

#include "platform/graphics/Image.h"

namespace velta {

class MirrorEffectDelegate {
public:
    virtual ~MirrorEffectDelegate() = default;
    // The rendered composition, at the photo's size in points.
    virtual void imagebyApplyingMirrorEffect(const graphics::ImagePtr& /*picture*/) {}
};

}  // namespace velta
