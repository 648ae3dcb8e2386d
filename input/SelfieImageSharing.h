#pragma once
// What the selfie camera asks of the share screen it makes through the
// screen factory ("Comman", "ShareViewController"): share this finished
// selfie picture. The share screen implements it (the picture is then its
// finished image, offered at once); the camera pushes it after.

#include "platform/graphics/Image.h"

namespace velta {

class SelfieImageSharing {
public:
    virtual ~SelfieImageSharing() = default;
    virtual void setSelfieImage(const graphics::ImagePtr& image) = 0;
};

}  // namespace velta
