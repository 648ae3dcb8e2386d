#pragma once
// The app's fixed colour palette: 254 opaque colours, white first, then the
// deep tones and the material colour groups from grey to brown. Every
// colour strip of the editors and tools shows them in this order.

#include <cstdint>
#include <vector>

#include "platform/graphics/Color.h"

namespace velta {

class ColorPalette {
public:
    // The colours as 0xRRGGBB, in order.
    static const std::vector<uint32_t>& hexValues();
    // A new list the caller owns.
    static std::vector<graphics::Color> getAllColor();
};

}  // namespace velta
