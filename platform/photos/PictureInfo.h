#pragma once
// What the library's index needs to know of a picture file, read from its
// headers without decoding the pixels: size as displayed (EXIF orientation
// applied) and, for JPEG, the EXIF DateTimeOriginal.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/foundation/Date.h"

namespace photos {

struct PictureInfo {
    int pixelWidth = 0;   // as displayed
    int pixelHeight = 0;
    int orientation = 1;  // EXIF orientation, 1 when absent
    std::optional<foundation::Date> dateTimeOriginal;  // taken as local time

    // Nothing when the bytes are not a JPEG, PNG or GIF with a readable size.
    static std::optional<PictureInfo> fromBytes(const uint8_t* data, size_t size);
    // Reads the start of the file (and decodes it whole only when the JPEG
    // frame header lies further on).
    static std::optional<PictureInfo> fromFile(const std::filesystem::path& path);

    // An EXIF date "YYYY:MM:DD HH:MM:SS" read as local time.
    static std::optional<foundation::Date> parseExifDate(const char* text, size_t size);
};

}  // namespace photos
