#pragma once
// The app's own pictures, drawn by code: the six onboarding pages
// "welcome_0" to "welcome_5" and the logo "logo". Each page shows what its
// title speaks of (a studio, editing, video, stickers, brushes, collages)
// in flat shapes over a two-colour gradient. Every other name goes to the
// picture catalogue (icons, brush stamps, placeholders and animated
// pictures the build draws into the bundle).

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace velta {

class AppPictures {
public:
    // The drawn page or logo of that name at `size` points and `scale`; any
    // other name is the bundle's picture at its own size (as below).
    static graphics::ImagePtr named(const std::string& name, foundation::Size size, double scale);
    // A picture of the bundle by name, at its own size ("stickerDelete",
    // "BrushType3", "Download"); nullptr, logged once, when there is none.
    static graphics::ImagePtr named(const std::string& name, double scale);
};

}  // namespace velta
