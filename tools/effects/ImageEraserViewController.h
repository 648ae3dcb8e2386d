#pragma once
// The eraser: the finger wipes the picture to transparency over a
// checkerboard and the brush paints it back. Save answers with the drawing
// view's picture (the picture with every stroke applied, transparent where
// erased, at the canvas render scale) and the screen itself.
//
// Made from the factory as ("Nib", "ImageEraserViewController"); the
// presenter sets `originalImage`, `delegate` and, for a sticker, the
// accessibility value "Sticker", and presents it.

#include <memory>

#include "tools/effects/BrushSplashViewController.h"
#include "tools/effects/ImageEraserDelegate.h"

namespace velta {

class ImageEraserViewController : public BrushSplashViewController {
public:
    static constexpr const char* kIdentifier = "ImageEraserViewController";

    ImageEraserViewController() : BrushSplashViewController(SplashLook::eraser()) {}
    const char* className() const override { return "ImageEraserViewController"; }

    std::shared_ptr<ImageEraserDelegate> delegate;  // owned: answered once, on save

    void saveImage() override;
};

}  // namespace velta
