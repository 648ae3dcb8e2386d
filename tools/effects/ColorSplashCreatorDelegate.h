#pragma once
// The answer of the colour splash and of the blur and mosaic screen: the
// finished picture. One receiver serves both screens.

#include "platform/graphics/Image.h"

namespace velta {

class ColorSplashCreatorDelegate {
public:
    virtual ~ColorSplashCreatorDelegate() = default;
    virtual void setColorSplasedImage(const graphics::ImagePtr& /*picture*/) {}
};

using BlurSplashCreatorDelegate = ColorSplashCreatorDelegate;

}  // namespace velta
