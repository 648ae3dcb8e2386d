#pragma once
// What the app's crop screen tells whoever presented it: the confirmed crop
// (the cut picture, the box in whole pixels of the turned picture, and the
// turn in degrees clockwise: 0, 90, 180 or 270) or the cancel. Both answers
// are optional; the presenter dismisses the screen in both cases.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/CropScreenDelegate.h"

namespace velta {

class CropScreenController;

class CropScreenControllerDelegate : public ui::CropScreenDelegate {
public:
    virtual void cropViewControllerDidCropToImage(CropScreenController&, const graphics::ImagePtr& /*image*/,
                                                  const foundation::Rect& /*rect*/, int /*angle*/) {}
    virtual void cropViewControllerDidFinishCancelled(CropScreenController&, bool /*cancelled*/) {}

    // The platform screen's answers, passed on as the two above.
    void cropScreenDidCropToImage(ui::CropScreen& screen, const graphics::ImagePtr& image,
                                  const foundation::Rect& pixels, int angle) final;
    void cropScreenDidFinishCancelled(ui::CropScreen& screen, bool cancelled) final;
};

}  // namespace velta
