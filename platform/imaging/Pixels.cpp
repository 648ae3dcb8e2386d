#include "platform/imaging/Pixels.h"

#include <array>

namespace imaging {
namespace {

const std::array<float, 256>& reciprocals() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        t[0] = 0.f;
        for (int a = 1; a < 256; ++a) t[a] = 1.f / static_cast<float>(a);
        return t;
    }();
    return table;
}

}  // namespace

// Signed conversions throughout: they vectorise, unsigned ones do not.
void unpackRow(const uint32_t* src, float* dst, int count) {
    const float* inv = reciprocals().data();
    for (int i = 0; i < count; ++i) {
        int32_t px = static_cast<int32_t>(src[i]);
        int32_t a = (px >> 24) & 0xff;
        float k = inv[a];
        dst[4 * i + 0] = static_cast<float>((px >> 16) & 0xff) * k;
        dst[4 * i + 1] = static_cast<float>((px >> 8) & 0xff) * k;
        dst[4 * i + 2] = static_cast<float>(px & 0xff) * k;
        dst[4 * i + 3] = static_cast<float>(a) * (1.f / 255.f);
    }
}

void packRow(const float* src, uint32_t* dst, int count) {
    for (int i = 0; i < count; ++i) {
        int32_t ai = static_cast<int32_t>(clamp01(src[4 * i + 3]) * 255.f + 0.5f);
        float af = static_cast<float>(ai);
        int32_t r = static_cast<int32_t>(clamp01(src[4 * i + 0]) * af + 0.5f);
        int32_t g = static_cast<int32_t>(clamp01(src[4 * i + 1]) * af + 0.5f);
        int32_t b = static_cast<int32_t>(clamp01(src[4 * i + 2]) * af + 0.5f);
        dst[i] = static_cast<uint32_t>((ai << 24) | (r << 16) | (g << 8) | b);
    }
}

graphics::ImagePtr outputLike(const graphics::Image& input, const graphics::ImagePtr& reuse) {
    if (reuse && reuse->pixelWidth() == input.pixelWidth() &&
        reuse->pixelHeight() == input.pixelHeight()) {
        reuse->setScale(input.scale());
        reuse->setOrientation(input.orientation());
        return reuse;
    }
    auto out = graphics::Image::create(input.pixelWidth(), input.pixelHeight(), input.scale());
    if (out) out->setOrientation(input.orientation());
    return out;
}

}  // namespace imaging
