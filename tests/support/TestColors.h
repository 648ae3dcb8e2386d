#pragma once
// Plain, fully opaque colours that tests paint with and look for in pixels.
// Files bring in the ones they use with using-declarations.

#include <cmath>

#include "platform/graphics/Color.h"

namespace testsupport {

inline const graphics::Color kRed = graphics::Color::rgba(1, 0, 0);
inline const graphics::Color kGreen = graphics::Color::rgba(0, 1, 0);
inline const graphics::Color kBlue = graphics::Color::rgba(0, 0, 1);
inline const graphics::Color kYellow = graphics::Color::rgba(1, 1, 0);
inline const graphics::Color kMagenta = graphics::Color::rgba(1, 0, 1);
inline const graphics::Color kWhite = graphics::Color::rgba(1, 1, 1);
inline const graphics::Color kBlack = graphics::Color::rgba(0, 0, 0);
inline const graphics::Color kGrey = graphics::Color::white(0.5);

// A channel value (0...1) in 0...255 steps.
inline int level(double v) { return static_cast<int>(std::lround(v * 255)); }

}  // namespace testsupport
