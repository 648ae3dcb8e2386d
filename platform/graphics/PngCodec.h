#pragma once
// PNG through libpng: straight alpha in the file, premultiplied in memory.

#include <cstddef>
#include <cstdint>

#include "platform/graphics/ImageCodec.h"

namespace graphics::png {

// Pictures of more than `maxPixels` are refused before their pixels are made.
ImageResult decode(const uint8_t* data, size_t size, double scale, int64_t maxPixels = kMaxPicturePixels);
EncodeResult encode(const Image& image);

}  // namespace graphics::png
