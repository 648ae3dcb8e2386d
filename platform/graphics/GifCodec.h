#pragma once
// GIF through giflib. Reading: every frame composed onto the logical screen
// with its disposal method; several frames make an animated picture.
// Writing: an animated picture becomes a GIF that loops forever, each
// frame shown for its delay (rounded to hundredths, at least 0.02 s);
// pixels below half alpha become transparent, the others opaque; at most
// 255 colours over all frames (GifPalette).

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
    int64_t pixels = kMaxPicturePixels;
    size_t frames = 10000;
};

ImageResult decode(const uint8_t* data, size_t size, double scale, const Limits& limits = {});
EncodeResult encode(const Image& image);

}  // namespace graphics::gif
