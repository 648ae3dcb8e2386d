#pragma once
// Animated pictures kept among the bundle's resources as "<name>.gif" (the
// what's-new pages and the animated hints). A missing or unreadable file
// gives nullptr, logged, so the screen shows no picture and goes on.

#include <string>

#include "platform/graphics/Image.h"

namespace velta {

class GIFResource {
public:
    static graphics::ImagePtr named(const std::string& baseName);
};

}  // namespace velta
