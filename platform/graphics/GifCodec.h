#pragma once
// GIF reading through giflib: every frame composed onto the logical screen
// with its disposal method; several frames make an animated picture.

#include <cstddef>
#include <cstdint>

#include "platform/graphics/ImageCodec.h"

namespace graphics::gif {

// Delays at or below this (seconds) are taken as kDefaultDelay.
constexpr double kTinyDelay = 0.01;
constexpr double kDefaultDelay = 0.1;

ImageResult decode(const uint8_t* data, size_t size, double scale);

}  // namespace graphics::gif
