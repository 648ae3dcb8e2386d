#pragma once
// Small pictures for the imaging tests, built from code.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"
#include "platform/imaging/StillFilter.h"

namespace imaging::test {

// A picture whose straight colour at (x, y) is f(x, y).
inline graphics::ImagePtr pictureOf(int w, int h, const std::function<graphics::Color(int, int)>& f) {
    auto img = graphics::Image::create(w, h);
    cairo_surface_flush(img->surface());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->row(y)[x] = f(x, y).premultipliedPixel();
    img->markDirty();
    return img;
}

// Smooth colour ramps with a hashed grain, a half-transparent band and a
// fully transparent column: most filters change every kind of pixel.
inline graphics::ImagePtr variedPicture(int w = 48, int h = 40) {
    return pictureOf(w, h, [&](int x, int y) {
        uint32_t hsh = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
        double grain = ((hsh >> 8) % 41) / 400.0;
        double a = y >= h - 4 ? 0.5 : (x == w - 1 ? 0.0 : 1.0);
        return graphics::Color::rgba(0.1 + 0.8 * x / w + grain, 0.9 - 0.7 * y / h, 0.3 + grain * 4, a);
    });
}

// A stand-in for a camera frame: a face-coloured oval over a lit wall, a
// dark hard-edged stripe, sensor grain and a half-transparent corner.
inline graphics::ImagePtr cameraFrame(int w = 160, int h = 90) {
    return pictureOf(w, h, [&](int x, int y) {
        uint32_t hsh = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
        const double grain = ((hsh >> 9) % 17) / 255.0 - 8 / 255.0;
        const double fx = (x - 0.5 * w) / (0.22 * w), fy = (y - 0.45 * h) / (0.38 * h);
        double r = 0.55 + 0.3 * x / w, g = 0.5 + 0.2 * y / h, b = 0.45;
        if (fx * fx + fy * fy < 1) r = 0.85 - 0.1 * fy, g = 0.62, b = 0.5 - 0.05 * fx;
        if (x > w / 8 && x < w / 8 + 6) r = g = b = 0.08;
        const double a = x > w - 10 && y > h - 10 ? 0.5 : 1.0;
        return graphics::Color::rgba(std::clamp(r + grain, 0.0, 1.0), std::clamp(g + grain, 0.0, 1.0),
                                     std::clamp(b + grain, 0.0, 1.0), a);
    });
}

inline bool samePixels(const graphics::Image& a, const graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (a.row(y)[x] != b.row(y)[x]) return false;
    return true;
}

// The largest difference of any channel (alpha included, 0..255) between
// two pictures of one size.
inline int worstDifference(const graphics::Image& a, const graphics::Image& b) {
    int worst = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int(a.row(y)[x] >> shift & 0xff) - int(b.row(y)[x] >> shift & 0xff)));
    return worst;
}

inline double luma(const graphics::Color& c) { return 0.2125 * c.r + 0.7154 * c.g + 0.0721 * c.b; }

// Mean and variance of the luma over a rectangle.
inline std::pair<double, double> lumaStats(const graphics::Image& img, int x0, int y0, int x1, int y1) {
    double s = 0, s2 = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            double l = luma(img.colorAt(x, y));
            s += l;
            s2 += l * l;
            ++n;
        }
    double m = s / n;
    return {m, s2 / n - m * m};
}

template <class F>
graphics::ImagePtr run(const std::shared_ptr<F>& filter, const graphics::ImagePtr& picture) {
    return filterStill(filter, picture);
}

// Sharpening by its formula, one pixel at a time: colour c' = c (1 + 4 s)
// - s (left + right + above + below), edges repeated, alpha kept, packed
// once.
inline graphics::ImagePtr sharpenedByHand(const graphics::Image& in, float s) {
    const int w = in.pixelWidth(), h = in.pixelHeight();
    std::vector<float> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) unpackRow(in.row(y), &px[static_cast<size_t>(y) * w * 4], w);
    auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return px[(static_cast<size_t>(y) * w + x) * 4 + c];
    };
    auto out = graphics::Image::create(w, h);
    std::vector<float> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = at(x, y, c) * (1.f + 4.f * s) - s * (at(x - 1, y, c) + at(x + 1, y, c) + at(x, y - 1, c) + at(x, y + 1, c));
            row[x * 4 + 3] = at(x, y, 3);
        }
        packRow(row.data(), out->row(y), w);
    }
    out->markDirty();
    return out;
}

// `picture` through `filters` linked as a chain, captured at the end.
template <class F = Filter>
graphics::ImagePtr throughChain(const graphics::ImagePtr& picture, const std::vector<std::shared_ptr<F>>& filters) {
    auto source = PictureSource::make(picture);
    Output* last = source.get();
    for (const auto& f : filters) {
        last->addTarget(f);
        last = f.get();
    }
    last->useNextFrameForImageCapture();
    source->processImage();
    return last->imageFromCurrentFramebuffer();
}

// Holds the AVX-512 paths back (or lets them run) for its lifetime, so the
// AVX2 ones run on processors that have both; they run again however the
// test ends.
class Avx512HeldBack {
public:
    explicit Avx512HeldBack(bool held = true) { holdBackAvx512(held); }
    ~Avx512HeldBack() { holdBackAvx512(false); }
    Avx512HeldBack(const Avx512HeldBack&) = delete;
    Avx512HeldBack& operator=(const Avx512HeldBack&) = delete;
};

// Runs `check` with the AVX-512 paths where the processor runs them, then
// with those held back, so that the AVX2 paths meet the same checks.
inline void onEveryVectorPath(const std::function<void()>& check) {
    if (hasAvx512()) {
        SCOPED_TRACE("with the AVX-512 paths");
        check();
    }
    Avx512HeldBack held;
    SCOPED_TRACE("with the AVX-512 paths held back");
    check();
}

// Straight RGBA floats in 0..1 for `count` pixels (no whole number of
// vector steps): black, white, greys, saturated colours and ramps, so
// luma-driven kernels meet l = 0, l = 1 and everything between, and a
// pixel out of range (as unpacking may leave one), which clamping mends.
inline std::vector<float> variedRow(int count) {
    std::vector<float> row(static_cast<size_t>(count) * 4);
    const float fixed[][4] = {{0, 0, 0, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 0, 0, 0.5f}, {0, 1, 0, 1},
                              {0, 0, 1, 0}, {0.02f, 0.01f, 0, 1}, {0.98f, 0.99f, 1, 1}, {1.3f, -0.2f, 0.5f, 1.1f}};
    for (int i = 0; i < count; ++i) {
        float* q = &row[static_cast<size_t>(i) * 4];
        if (i < static_cast<int>(std::size(fixed))) {
            std::memcpy(q, fixed[i], sizeof fixed[i]);
            continue;
        }
        const float t = static_cast<float>(i) / static_cast<float>(count);
        q[0] = t;
        q[1] = static_cast<float>((i * 37) % 101) / 100.f;
        q[2] = 1.f - t * t;
        q[3] = static_cast<float>(i % 5) / 4.f;
    }
    return row;
}

}  // namespace imaging::test
