#pragma once
// The app's own pictures, drawn by code: the six onboarding pages
// "welcome_0" to "welcome_5" and the logo "logo". Each page shows what its
// title speaks of (a studio, editing, video, stickers, brushes, collages)
// in flat shapes over a two-colour gradient.

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace velta {

class AppPictures {
public:
    // The picture of that name at `size` points and `scale`; nullptr for an
    // unknown name.
    static graphics::ImagePtr named(const std::string& name, foundation::Size size, double scale);
};

}  // namespace velta
