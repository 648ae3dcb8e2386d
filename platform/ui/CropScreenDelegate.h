#pragma once
// What the crop screen tells whoever presented it. Every answer is
// optional; the screen never removes itself, so the delegate dismisses or
// pops it.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace ui {

class CropScreen;

class CropScreenDelegate {
public:
    virtual ~CropScreenDelegate() = default;
    // "Done": the box in whole pixels of the picture turned by `angle`
    // (degrees clockwise: 0, 90, 180 or 270).
    virtual void cropScreenDidCropToRect(CropScreen&, const foundation::Rect& /*pixels*/, int /*angle*/) {}
    // "Done" as well, right after: the picture cut to that box and angle
    // (cut only when wantsCroppedImage() says so).
    virtual void cropScreenDidCropToImage(CropScreen&, const graphics::ImagePtr& /*image*/,
                                          const foundation::Rect& /*pixels*/, int /*angle*/) {}
    virtual bool wantsCroppedImage() const { return true; }
    // "Cancel" (`cancelled` is always true).
    virtual void cropScreenDidFinishCancelled(CropScreen&, bool /*cancelled*/) {}
};

}  // namespace ui
