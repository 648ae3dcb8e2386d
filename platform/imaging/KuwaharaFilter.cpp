/*
 * Smooths a picture while keeping its edges, by giving each pixel the mean colour of the most even
 * of four squares around it. The picture is reduced to 8-bit straight colours and padded by the
 * radius, then each band builds integral images, from which the sum over a square takes four reads
 * whatever the radius. Alpha comes from the input row.
 */
#include "platform/imaging/KuwaharaFilter.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

void KuwaharaFilter::setRadius(int value) { radius_ = std::clamp(value, 0, 20); }

graphics::ImagePtr KuwaharaFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& in = inputs[0];
    auto out = outputLike(*in, reuse);
    if (!out) return nullptr;
    const int r = radius_, w = in->pixelWidth(), h = in->pixelHeight();
    cv::Mat bgr = straightBGR(*in);
    cv::Mat padded;
    cv::copyMakeBorder(bgr, padded, r, r, r, r, cv::BORDER_REPLICATE);
    // Padding shifts rows by r, so padded rows y0 to y1 + 2r - 1 cover picture rows y0 - r to y1 -
    // 1 + r, all that this band's squares touch.
    parallelRows(h, [&](int y0, int y1) {
        // Integral images of this band (with its margins) only.
        cv::Mat band = padded.rowRange(y0, y1 + 2 * r);
        cv::Mat sum, sq;
        cv::integral(band, sum, sq, CV_32S, CV_64F);
        const double n = static_cast<double>((r + 1) * (r + 1));
        std::vector<float> row(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            // Only the alpha of this row survives; the colours are replaced below.
            unpackRow(in->row(y), row.data(), w);
            int by = y - y0 + r;  // row of the pixel in the band
            for (int x = 0; x < w; ++x) {
                int px = x + r;
                // Top-left corners of the squares. With r = 3 and px = 10 they span columns 7..10
                // or 10..13, so each includes the pixel.
                const int ys[4] = {by - r, by - r, by, by}, xs[4] = {px - r, px, px - r, px};
                double best = std::numeric_limits<double>::max();
                double mean[3] = {0, 0, 0};
                for (int q = 0; q < 4; ++q) {
                    // The ends are exclusive, as integral images have an extra leading row and
                    // column of zeros.
                    int ya = ys[q], yb = ys[q] + r + 1, xa = xs[q], xb = xs[q] + r + 1;
                    double m[3], var = 0;
                    for (int c = 0; c < 3; ++c) {
                        double s = sum.ptr<int>(yb)[xb * 3 + c] - sum.ptr<int>(ya)[xb * 3 + c] -
                                   sum.ptr<int>(yb)[xa * 3 + c] + sum.ptr<int>(ya)[xa * 3 + c];
                        double s2 = sq.ptr<double>(yb)[xb * 3 + c] - sq.ptr<double>(ya)[xb * 3 + c] -
                                    sq.ptr<double>(yb)[xa * 3 + c] + sq.ptr<double>(ya)[xa * 3 + c];
                        m[c] = s / n;
                        // Variance as the mean of the squares minus the square of the mean, added
                        // up over the channels.
                        var += s2 / n - m[c] * m[c];
                    }
                    if (var < best) {
                        best = var;
                        std::copy(m, m + 3, mean);
                    }
                }
                // mean is B, G, R on 0..255.
                row[4 * x + 0] = static_cast<float>(mean[2] / 255.0);
                row[4 * x + 1] = static_cast<float>(mean[1] / 255.0);
                row[4 * x + 2] = static_cast<float>(mean[0] / 255.0);
            }
            packRow(row.data(), out->row(y), w);
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
