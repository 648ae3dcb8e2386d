#pragma once
// JPEG through libjpeg-turbo, with the EXIF orientation (APP1) read and written.

#include <cstddef>
#include <cstdint>

#include "platform/graphics/ImageCodec.h"

namespace graphics::jpeg {

// With a limit, decodes at the smallest n/8 of the full size that still
// reaches it; a picture of more pixels than the limit's (kMaxPicturePixels
// without one), at that size, is refused before its pixels are made. A
// header claiming more than kMaxPicturePixels at full size is refused
// whatever the limit, before anything is decoded.
ImageResult decode(const uint8_t* data, size_t size, double scale, const DecodeLimit* limit = nullptr);
EncodeResult encode(const Image& image, double quality);
// The orientation in an APP1 "Exif" payload (Up when absent or unreadable).
Orientation orientationFromExif(const uint8_t* data, size_t size);

}  // namespace graphics::jpeg
