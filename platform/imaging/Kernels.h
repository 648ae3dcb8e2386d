#pragma once
// Shared helpers for whole-picture kernels: OpenCV views of pictures and a
// row-band walker that hands a kernel the straight RGBA rows around each
// output row (rows beyond the edges repeat the edge row).

#include <functional>

#include <opencv2/core.hpp>

#include "platform/graphics/Image.h"
#include "platform/imaging/Frame.h"

namespace imaging {

// The picture's premultiplied pixels as an 8-bit, 4-channel matrix (bytes
// B, G, R, A), sharing memory.
cv::Mat premultipliedMat(const graphics::Image& image);
// Straight colours as 8-bit B, G, R (alpha dropped), a new matrix.
cv::Mat straightBGR(const graphics::Image& image);
// Straight luma 0..255 (0.2125 r + 0.7154 g + 0.0721 b), a new matrix.
cv::Mat straightLuma(const graphics::Image& image);
// The same into `out`, which keeps its memory when it has the size.
void straightLuma(const graphics::Image& image, cv::Mat& out);

// Calls kernel(rows, out, y) for every output row y, where rows[k] is the
// unpacked straight RGBA row y - radius + k (2 radius + 1 rows, clamped at
// the edges), each with `radius` clamped pixels on both sides: rows[k][4 *
// (x + radius)] is pixel x. `out` is row y of straight RGBA floats to fill
// (it starts as a copy of the input row). Bands run across threads.
using RowKernel = std::function<void(const float* const* rows, float* out, int y)>;
void neighbourhoodRows(const graphics::Image& input, graphics::Image& output, int radius, const RowKernel& kernel);
// The same over rows read through `input` (kernels pending on it applied).
void neighbourhoodRows(const RowReader& input, graphics::Image& output, int radius, const RowKernel& kernel);
// The same, the kernel writing row y of `output` (`words`) itself from
// its result in `out`.
using WordRowKernel = std::function<void(const float* const* rows, float* out, uint32_t* words, int y)>;
void neighbourhoodRowsToWords(const RowReader& input, graphics::Image& output, int radius, const WordRowKernel& kernel);

// Gaussian blur of premultiplied pixels with standard deviation sigma
// (pixels), edges clamped; bands run across threads. sigma <= 0 copies.
void gaussianBlur(const graphics::Image& input, graphics::Image& output, double sigma);

// The premultiplied pixel at (x, y) in pixel coordinates (pixel centres at
// integers + 0.5), interpolated bilinearly, edges clamped.
uint32_t sampleBilinear(const graphics::Image& image, float x, float y);
// The premultiplied pixel nearest to (x, y), edges clamped.
inline uint32_t sampleNearest(const graphics::Image& image, double x, double y) {
    int xi = static_cast<int>(x < 0 ? 0 : x), yi = static_cast<int>(y < 0 ? 0 : y);
    if (xi >= image.pixelWidth()) xi = image.pixelWidth() - 1;
    if (yi >= image.pixelHeight()) yi = image.pixelHeight() - 1;
    return image.row(yi)[xi];
}

}  // namespace imaging
