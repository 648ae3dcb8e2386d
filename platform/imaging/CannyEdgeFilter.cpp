/*
 * Turns a picture into white edges on black. Each render extracts the luma, blurs it, runs
 * OpenCV's Canny and paints the edge map with the picture's alpha. The luma and edge buffers are
 * members reused by the next render, so two renders of one filter must not overlap.
 */
#include "platform/imaging/CannyEdgeFilter.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

namespace {

// White (premultiplied: the pixel's alpha in every channel) where `edge`
// is set, black elsewhere, alpha kept.
void edgeRow(const uint32_t* __restrict src, const uint8_t* __restrict edge, uint32_t* __restrict out, int w) {
    for (int x = 0; x < w; ++x) {
        const uint32_t a = src[x] >> 24;
        // The subtraction gives all ones for an edge and 0 otherwise, so alpha 0x80 on an edge
        // becomes 0x80808080 without a branch.
        const uint32_t v = a & (0u - static_cast<uint32_t>(edge[x] != 0));
        out[x] = (a << 24) | (v << 16) | (v << 8) | v;
    }
}

}  // namespace

void CannyEdgeFilter::setBlurRadiusInPixels(double value) { blur_ = std::clamp(value, 0.0, 50.0); }
void CannyEdgeFilter::setTexelSpacing(double value) { spacing_ = std::clamp(value, 0.0, 10.0); }
// A straight black to white step has a 3x3 Sobel response of 4 on the 0..1 scale, the top of this
// range.
void CannyEdgeFilter::setUpperThreshold(double value) { upper_ = std::clamp(value, 0.0, 4.0); }
void CannyEdgeFilter::setLowerThreshold(double value) { lower_ = std::clamp(value, 0.0, 4.0); }

graphics::ImagePtr CannyEdgeFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& in = inputs[0];
    auto out = outputLike(*in, reuse);
    if (!out) return nullptr;
    straightLuma(*in, luma_);
    double sigma = blur_ * spacing_;
    // A zero size lets OpenCV derive the kernel from sigma, which must then be positive, hence the
    // test.
    if (sigma > 0) cv::GaussianBlur(luma_, luma_, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    // Sobel on 0..255 luma: thresholds on the 0..1 scale times 255.
    cv::Canny(luma_, edges_, lower_ * 255.0, upper_ * 255.0, 3, true);
    const int w = in->pixelWidth();
    parallelRows(in->pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) edgeRow(in->row(y), edges_.ptr<uint8_t>(y), out->row(y), w);
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
