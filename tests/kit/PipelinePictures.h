#pragma once
// Pictures and comparisons shared by the picture tests: the kit's picture
// effects and the photo editor's edit pipeline.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"

namespace pipelinetest {

using graphics::Color;
using graphics::Image;
using graphics::ImagePtr;

inline uint32_t pack(Color c) {
    auto level = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return level(c.a) << 24 | level(c.r * c.a) << 16 | level(c.g * c.a) << 8 | level(c.b * c.a);
}

// A 64 x 48 photo: a colour ramp across, a grey ramp down the left quarter,
// a black-and-white checkerboard in the bottom right quarter.
inline ImagePtr photo(int w = 64, int h = 48) {
    auto img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = Color::rgba(0.2 + 0.6 * x / w, 0.5, 0.8 - 0.6 * y / h);
            if (x < w / 4) c = Color::white(0.1 + 0.8 * y / h);
            if (x >= w * 3 / 4 && y >= h * 3 / 4) c = Color::white((x + y) % 2 ? 1.0 : 0.0);
            img->row(y)[x] = pack(c);
        }
    img->markDirty();
    return img;
}

inline ImagePtr solid(int w, int h, Color c) {
    auto img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->row(y)[x] = pack(c);
    img->markDirty();
    return img;
}

// A 512 x 512 lookup picture mapping (r, g, b) through `map`.
inline ImagePtr lookupTable(const std::function<Color(double, double, double)>& map) {
    auto img = Image::create(512, 512);
    for (int py = 0; py < 512; ++py)
        for (int px = 0; px < 512; ++px) {
            const int q = (py / 64) * 8 + px / 64;
            img->row(py)[px] = pack(map((px % 64) / 63.0, (py % 64) / 63.0, q / 63.0));
        }
    img->markDirty();
    return img;
}
inline ImagePtr invertingTable() {
    return lookupTable([](double r, double g, double b) { return Color::rgba(1 - r, 1 - g, 1 - b); });
}

inline int maxDifference(const Image& a, const Image& b) {
    EXPECT_EQ(a.pixelWidth(), b.pixelWidth());
    EXPECT_EQ(a.pixelHeight(), b.pixelHeight());
    int worst = 0;
    for (int y = 0; y < std::min(a.pixelHeight(), b.pixelHeight()); ++y)
        for (int x = 0; x < std::min(a.pixelWidth(), b.pixelWidth()); ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                int pa = static_cast<int>(a.row(y)[x] >> shift & 0xff), pb = static_cast<int>(b.row(y)[x] >> shift & 0xff);
                worst = std::max(worst, std::abs(pa - pb));
            }
    return worst;
}

inline double luma(Color c) { return 0.2125 * c.r + 0.7154 * c.g + 0.0721 * c.b; }

}  // namespace pipelinetest
