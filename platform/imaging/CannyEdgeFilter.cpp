#include "platform/imaging/CannyEdgeFilter.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

void CannyEdgeFilter::setBlurRadiusInPixels(double value) { blur_ = std::clamp(value, 0.0, 50.0); }
void CannyEdgeFilter::setTexelSpacing(double value) { spacing_ = std::clamp(value, 0.0, 10.0); }
void CannyEdgeFilter::setUpperThreshold(double value) { upper_ = std::clamp(value, 0.0, 4.0); }
void CannyEdgeFilter::setLowerThreshold(double value) { lower_ = std::clamp(value, 0.0, 4.0); }

graphics::ImagePtr CannyEdgeFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& in = inputs[0];
    auto out = outputLike(*in, reuse);
    if (!out) return nullptr;
    cv::Mat luma = straightLuma(*in);
    double sigma = blur_ * spacing_;
    if (sigma > 0) cv::GaussianBlur(luma, luma, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    cv::Mat edges;
    // Sobel on 0..255 luma: thresholds on the 0..1 scale times 255.
    cv::Canny(luma, edges, lower_ * 255.0, upper_ * 255.0, 3, true);
    const int w = in->pixelWidth();
    parallelRows(in->pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uint32_t* s = in->row(y);
            const uint8_t* e = edges.ptr<uint8_t>(y);
            uint32_t* o = out->row(y);
            for (int x = 0; x < w; ++x) {
                uint32_t a = s[x] >> 24;
                uint32_t v = e[x] ? a : 0;  // white, premultiplied
                o[x] = (a << 24) | (v << 16) | (v << 8) | v;
            }
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
