#pragma once
// Where the editors put a sticker picked from the sticker picker.
//
//   frame    (0, 0, w, h) with the picture's longer side `side` points and
//            its aspect kept: width > height gives w = side,
//            h = side x height / width; otherwise w = side x width / height,
//            h = side. Nothing for a picture without a size (an unreadable
//            file), which must not be placed from it.
//   offset   r = a random 32-bit number modulo n (the number itself for
//            n = 0); an odd r is returned as r, an even one as -r. With
//            n = 10: -8, -6, -4, -2, 0, 1, 3, 5, 7 or 9, so stickers picked
//            together land at slightly different places.
//   path     a pack sticker's path inside Documents/STICKER, starting with
//            "/" ("/<pack>/<n>.png"); any other file keeps its whole path.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"

namespace velta {

std::optional<foundation::Rect> pickedStickerFrame(foundation::Size picture, double side);
int64_t generateRandomNowithRange(uint32_t range);
std::string stickerPathForPickedFile(const std::filesystem::path& file);

}  // namespace velta
