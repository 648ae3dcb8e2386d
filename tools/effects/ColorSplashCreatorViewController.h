#pragma once
// The colour splash: a black-and-white copy of the picture over the colour
// picture; the finger wipes the grey away and the brush paints it back.
// Save renders the canvas (the colour picture with what is left of the grey
// on top) at the picture's size and scale 1 and answers setColorSplasedImage.
//
// Made from the factory as ("Nib", "ColorSplashCreatorViewController"); the
// presenter sets `originalImage` and `delegate` and presents it over full
// screen.

#include <memory>

#include "tools/effects/BrushSplashViewController.h"
#include "tools/effects/ColorSplashCreatorDelegate.h"

namespace velta {

class ColorSplashCreatorViewController : public BrushSplashViewController {
public:
    static constexpr const char* kIdentifier = "ColorSplashCreatorViewController";

    ColorSplashCreatorViewController() : BrushSplashViewController(SplashLook::colourSplash()) {}
    const char* className() const override { return "ColorSplashCreatorViewController"; }

    std::shared_ptr<ColorSplashCreatorDelegate> delegate;  // owned: answered once, on save

    // The canvas as it shows: colour where wiped, grey elsewhere.
    graphics::ImagePtr renderedImage() const;
    void saveImage() override;
};

}  // namespace velta
