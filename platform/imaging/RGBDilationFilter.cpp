/*
 * Spreads bright pixels by taking a per-channel maximum over a square with OpenCV's dilate, run on
 * bands of rows in parallel.
 */
#include "platform/imaging/RGBDilationFilter.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

void RGBDilationFilter::setRadius(int value) { radius_ = std::clamp(value, 0, 16); }

graphics::ImagePtr RGBDilationFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    auto out = outputLike(*inputs[0], reuse);
    if (!out) return nullptr;
    cv::Mat src = premultipliedMat(*inputs[0]), dst = premultipliedMat(*out);
    cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * radius_ + 1, 2 * radius_ + 1));
    parallelRows(src.rows, [&](int y0, int y1) {
        // Bands are views into the whole matrices, so dilate reads the real rows beyond a band's
        // edge and replicates only at the picture's border. Cloning a band here would leave seams
        // between bands.
        cv::Mat d = dst.rowRange(y0, y1);
        cv::dilate(src.rowRange(y0, y1), d, element, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    }, 64);
    out->markDirty();
    return out;
}

}  // namespace imaging
