/*
 * Blends a picture over an optional background, with a weight per pixel taken from a mask. Mask
 * and background are first brought to the picture's size, then bands of rows are blended in
 * parallel, each band with its own scratch row for the unpacked mask.
 */
#include "platform/imaging/BlendWithMaskEffect.h"

#include <vector>

#include <cairo.h>
#include <opencv2/imgproc.hpp>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {
namespace {

// The picture's pixels stretched to w x h (the same matrix when it fits).
cv::Mat stretched(const graphics::Image& img, int w, int h) {
    cv::Mat m = premultipliedMat(img);
    if (m.cols == w && m.rows == h) return m;
    cv::Mat out;
    cv::resize(m, out, cv::Size(w, h), 0, 0, cv::INTER_LINEAR);
    return out;
}

}  // namespace

graphics::ImagePtr BlendWithMaskEffect::apply(const graphics::Image& input) const {
    if (!mask) return nullptr;
    auto out = blankLike(input);
    if (!out) return nullptr;
    const int w = input.pixelWidth(), h = input.pixelHeight();
    // Pending cairo drawing must reach memory before the rows are read directly.
    cairo_surface_flush(input.surface());
    cv::Mat m = stretched(*mask, w, h);
    cv::Mat bg = background ? stretched(*background, w, h) : cv::Mat();
    parallelRows(h, [&](int y0, int y1) {
        std::vector<float> mrow(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            unpackRow(m.ptr<uint32_t>(y), mrow.data(), w);
            const uint8_t* src = reinterpret_cast<const uint8_t*>(input.row(y));
            const uint8_t* back = bg.empty() ? nullptr : bg.ptr<uint8_t>(y);
            uint8_t* o = reinterpret_cast<uint8_t*>(out->row(y));
            for (int x = 0; x < w; ++x) {
                const float* q = &mrow[4 * static_cast<size_t>(x)];
                // Grey 0.5 at alpha 0.5 gives t = 0.25; a fully transparent mask pixel selects the
                // background whatever its colour.
                float t = clamp01((kLumaR * q[0] + kLumaG * q[1] + kLumaB * q[2]) * q[3]);
                for (int c = 0; c < 4; ++c) {
                    // A missing background counts as transparent black: source byte 200 at t =
                    // 0.25 gives 50. Alpha is mixed like the colours, which keeps the result
                    // premultiplied.
                    float b = back ? back[4 * x + c] : 0.f;
                    o[4 * x + c] = static_cast<uint8_t>(mix(b, src[4 * x + c], t) + 0.5f);
                }
            }
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
