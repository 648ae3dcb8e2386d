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
// (logical screen area, as decoded, times frames), and its frames (each
// costs a picture however small). Every pixel a frame declares is read,
// whatever part of it is kept, so the frames' declared areas together are
// capped too (`readPixels`). A file past any is refused before more is
// decoded.
struct Limits {
    int64_t pixels = kMaxPicturePixels;
    size_t frames = 10000;
    int64_t readPixels = kMaxPicturePixels;
};

// The step between the screen pixels kept when a picture is read for
// `shown` (see DecodeLimit): the largest whole step whose picture still
// reaches that size whichever way it is turned; 1 without a size.
int decodeStep(int screenWidth, int screenHeight, const DecodeLimit* shown);

// With `shown`, the picture is read at decodeStep's size: only every
// step-th pixel of every step-th row of the logical screen is composed and
// kept (each frame still drawn with its disposal), so a vast screen shown
// small costs the size shown.
ImageResult decode(const uint8_t* data, size_t size, double scale, const Limits& limits = {},
                   const DecodeLimit* shown = nullptr);
EncodeResult encode(const Image& image);

}  // namespace graphics::gif
