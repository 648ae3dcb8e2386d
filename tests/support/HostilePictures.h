#pragma once
// Pictures built to cost a reader far more than their size.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

// A GIF of one pixel on a `width` x `height` logical screen, whose frame
// declares `frameWidth` x `frameHeight` (its data stays one pixel): a few
// dozen bytes declaring a vast picture.
inline std::string gifBomb(int width, int height, int frameWidth = 1, int frameHeight = 1) {
    std::string gif = "GIF89a";
    auto le = [&](int v) {
        gif += static_cast<char>(v & 0xff);
        gif += static_cast<char>((v >> 8) & 0xff);
    };
    le(width);
    le(height);
    gif += std::string("\x80\0\0", 3);  // a two-colour palette follows
    gif += std::string("\0\0\0\xff\xff\xff", 6);
    gif += ',';
    for (int v : {0, 0, frameWidth, frameHeight}) le(v);
    gif += '\0';
    gif += std::string("\x02\x02\x44\x01\0", 5);  // one pixel of colour 0
    return gif + ";";
}

// `jpeg` with its frame header (SOF0..SOF2) claiming `width` x `height`
// pixels; its data stays that of the picture it was. Unchanged when no
// frame header is found.
inline std::string jpegClaiming(std::string jpeg, int width, int height) {
    for (size_t at = 2; at + 9 < jpeg.size();) {
        if (static_cast<unsigned char>(jpeg[at]) != 0xff) break;
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker >= 0xc0 && marker <= 0xc2) {
            jpeg[at + 5] = static_cast<char>((height >> 8) & 0xff);
            jpeg[at + 6] = static_cast<char>(height & 0xff);
            jpeg[at + 7] = static_cast<char>((width >> 8) & 0xff);
            jpeg[at + 8] = static_cast<char>(width & 0xff);
            break;
        }
        at += 2 + (size_t(static_cast<unsigned char>(jpeg[at + 2])) << 8) + static_cast<unsigned char>(jpeg[at + 3]);
    }
    return jpeg;
}

// `png` with its header (IHDR, CRC made anew) claiming `width` x `height`
// pixels; its data stays that of the picture it was.
inline std::string pngClaiming(std::string png, uint32_t width, uint32_t height) {
    if (png.size() < 33 || png.compare(12, 4, "IHDR") != 0) return png;
    auto put = [&png](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + size_t(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, width);
    put(20, height);
    put(29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
    return png;
}

}  // namespace testsupport
