/*
 * Blurs a picture into a new one of the same size, by Gaussian or box mean.
 */
#include "platform/imaging/BlurEffect.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"

namespace imaging {

graphics::ImagePtr BlurEffect::apply(const graphics::Image& input) const {
    auto out = blankLike(input);
    if (!out) return nullptr;
    const double r = std::clamp(radius, 0.0, 100.0);
    if (kind == Kind::Gaussian || r == 0) {
        gaussianBlur(input, *out, kind == Kind::Gaussian ? r : 0);
        return out;
    }
    cv::Mat src = premultipliedMat(input), dst = premultipliedMat(*out);
    // An odd side gives the box a centre pixel: radius 2.5 rounds to 3 and gives 7.
    int k = 2 * static_cast<int>(std::lround(r)) + 1;
    parallelRows(src.rows, [&](int y0, int y1) {
        cv::Mat d = dst.rowRange(y0, y1);
        // The band is a view into the whole picture, so the blur reads real rows beyond it and
        // replicates only at the picture's own edges.
        cv::blur(src.rowRange(y0, y1), d, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    }, 64);
    out->markDirty();
    return out;
}

}  // namespace imaging
