#pragma once
// Whether a colour reads as light: brightness (299 R + 587 G + 114 B) / 1000
// of at least 0.5. A grey (equal components) is light from white 0.5 up.

#include "platform/graphics/Color.h"

namespace velta {

bool colorIsLight(const graphics::Color& color);

}  // namespace velta
