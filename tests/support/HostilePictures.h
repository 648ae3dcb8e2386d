#pragma once
// Pictures built to cost a reader far more than their size.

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

}  // namespace testsupport
