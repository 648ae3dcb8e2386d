#pragma once
// Conversions between picture rows (premultiplied 0xAARRGGBB words) and
// straight RGBA floats in 0..1, four floats per pixel (r, g, b, a).
//
// The round trip is exact: packing an unpacked row gives back the same
// words, so a kernel that leaves a value alone leaves the pixel alone.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/graphics/Image.h"

namespace imaging {

// Rec. 709 luma weights used by the luminance-based filters.
inline constexpr float kLumaR = 0.2125f, kLumaG = 0.7154f, kLumaB = 0.0721f;

void unpackRow(const uint32_t* src, float* dst, int count);
void packRow(const float* src, uint32_t* dst, int count);
// Rounds `count` pixels in place to what packing and unpacking them gives
// (the values a written picture holds), without the packing.
void roundToLevels(float* rgba, int count);
// Clamps `count` floats to 0..1 in place.
void clampRow(float* values, int count);

// mix(a, b, t) = a + (b - a) * t: exactly a at t = 0.
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
// kr r + kg g + kb b with fused multiply-adds, blue's last:
// fma(kb, b, fma(kg, g, kr r)). fusedWeighted8 gives the same bits.
inline float fusedWeighted(float kr, float kg, float kb, float r, float g, float b) {
    return std::fma(kb, b, std::fma(kg, g, kr * r));
}
inline float clamp01(float v) { return std::min(std::max(v, 0.f), 1.f); }
inline float smoothstep(float e0, float e1, float x) {
    if (e0 == e1) return x < e0 ? 0.f : 1.f;
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

// A picture of the given pixel size, scale and orientation: `reuse` when it
// has that size, else a new one. Callers pass only buffers they own and
// write every pixel: neither form is cleared first.
graphics::ImagePtr outputSized(int width, int height, double scale, graphics::Orientation orientation,
                               const graphics::ImagePtr& reuse);
// The same, of the input's size, scale and orientation.
graphics::ImagePtr outputLike(const graphics::Image& input, const graphics::ImagePtr& reuse);

}  // namespace imaging
