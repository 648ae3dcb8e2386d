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

// Every composed frame is kept, so a whole animation is capped: its pixels
// (logical screen area times frames), and its frames (each costs a picture
// however small). A file past either is refused before more is decoded.
struct Limits {
    int64_t pixels = int64_t(1) << 27;
    size_t frames = 10000;
};

ImageResult decode(const uint8_t* data, size_t size, double scale, const Limits& limits = {});

}  // namespace graphics::gif
