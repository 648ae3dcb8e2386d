#pragma once
// Exact 8-bit pixel arithmetic shared by the codecs, kernels and operations.

#include <cstdint>

namespace graphics::pixel {

// round(a * b / 255) for a, b in 0..255.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// round(c * 255 / a), at most 255; 0 when a is 0.
inline uint32_t div255(uint32_t c, uint32_t a) {
    if (a == 0) return 0;
    uint32_t v = (c * 255 + a / 2) / a;
    return v > 255 ? 255 : v;
}

inline uint32_t alphaOf(uint32_t px) { return px >> 24; }

// Straight 8-bit components to a premultiplied 0xAARRGGBB word.
inline uint32_t premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (mul255(r, a) << 16) | (mul255(g, a) << 8) | mul255(b, a);
}

// A premultiplied word to straight components.
inline void unpremultiply(uint32_t px, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) {
    uint32_t al = px >> 24;
    a = static_cast<uint8_t>(al);
    r = static_cast<uint8_t>(div255((px >> 16) & 0xff, al));
    g = static_cast<uint8_t>(div255((px >> 8) & 0xff, al));
    b = static_cast<uint8_t>(div255(px & 0xff, al));
}

}  // namespace graphics::pixel
