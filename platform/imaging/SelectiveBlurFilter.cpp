#include "platform/imaging/SelectiveBlurFilter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

void SelectiveBlurFilter::setBlurRadiusInPixels(double value) { blur_ = std::clamp(value, 0.0, 200.0); }
void SelectiveBlurFilter::setExcludeCircleRadius(double value) { radius_ = std::clamp(value, 0.0, 2.0); }
void SelectiveBlurFilter::setExcludeBlurSize(double value) { edge_ = std::clamp(value, 0.0, 2.0); }
void SelectiveBlurFilter::setAspectRatio(double value) { aspect_ = std::clamp(value, 0.01, 100.0); }

namespace {

// Where the blur shows on the picture: t(x, y) of the header's formula.
struct FocusShape {
    float k, cx, cy, r0, r1;
    int w, h;
    float dyOf(int y) const { return ((y + 0.5f) / h) * k + 0.5f - 0.5f * k - cy; }
    float weight(int x, float dy) const {
        const float dx = (x + 0.5f) / w - cx;
        return smoothstep(r0, r1, std::sqrt(dx * dx + dy * dy));
    }
    // The pixels [x0, x1) of a row the blur does not reach (t = 0): one
    // run, as t only grows away from the centre column; x0 = x1 when the
    // blur reaches the whole row.
    std::pair<int, int> clearSpan(float dy) const {
        int x0 = 0, x1 = w;
        while (x0 < w && weight(x0, dy) != 0.f) ++x0;
        if (x0 == w) return {w, w};
        while (x1 > x0 && weight(x1 - 1, dy) != 0.f) --x1;
        return {x0, x1};
    }
};

// The Gaussian blur of the band's rows [y0, y1) wherever a row of it
// needs blurred pixels. ROIs read their neighbours from the whole picture,
// and the 8-bit blur is exact, so each pixel is what a blur of the whole
// picture gives.
void blurWhereShown(const cv::Mat& src, cv::Mat& dst, double sigma, int y0, int y1, int left, int right) {
    auto blur = [&](int x0, int x1) {
        if (x1 <= x0) return;
        cv::Mat s = src(cv::Range(y0, y1), cv::Range(x0, x1)), d = dst(cv::Range(y0, y1), cv::Range(x0, x1));
        cv::GaussianBlur(s, d, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    };
    if (left >= right) {
        blur(0, src.cols);
    } else {
        blur(0, left);
        blur(right, src.cols);
    }
}

}  // namespace

graphics::ImagePtr SelectiveBlurFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& in = inputs[0];
    auto out = outputLike(*in, reuse);
    blurred_ = outputLike(*in, blurred_);
    if (!out || !blurred_) return nullptr;
    const int w = in->pixelWidth(), h = in->pixelHeight();
    FocusShape shape;
    shape.k = static_cast<float>(aspect_);
    shape.cx = static_cast<float>(center_.x);
    shape.cy = static_cast<float>(center_.y) * shape.k + 0.5f - 0.5f * shape.k;
    shape.r1 = static_cast<float>(radius_);
    shape.r0 = static_cast<float>(radius_ - edge_);
    shape.w = w;
    shape.h = h;
    const cv::Mat src = premultipliedMat(*in);
    cv::Mat dst(h, w, CV_8UC4, blurred_->data(), static_cast<size_t>(blurred_->stride()));
    // Each band blurs only the columns its rows show blurred: the sharp
    // circle is neither blurred nor mixed.
    parallelRows(h, [&](int y0, int y1) {
        std::vector<std::pair<int, int>> spans(static_cast<size_t>(y1 - y0));
        int left = 0, right = w;
        for (int y = y0; y < y1; ++y) {
            auto span = shape.clearSpan(shape.dyOf(y));
            spans[static_cast<size_t>(y - y0)] = span;
            left = std::max(left, span.first);
            right = std::min(right, span.second);
        }
        blurWhereShown(src, dst, blur_, y0, y1, left, right);
        for (int y = y0; y < y1; ++y) {
            const auto [clear0, clear1] = spans[static_cast<size_t>(y - y0)];
            const uint8_t* s = reinterpret_cast<const uint8_t*>(in->row(y));
            const uint8_t* b = reinterpret_cast<const uint8_t*>(blurred_->row(y));
            uint8_t* o = reinterpret_cast<uint8_t*>(out->row(y));
            const float dy = shape.dyOf(y);
            for (int x = 0; x < w; ++x) {
                if (x == clear0 && clear1 > clear0) {
                    // t = 0: mix gives the picture's own levels.
                    std::copy(in->row(y) + clear0, in->row(y) + clear1, out->row(y) + clear0);
                    x = clear1 - 1;
                    continue;
                }
                const float t = shape.weight(x, dy);
                for (int c = 0; c < 4; ++c)
                    o[4 * x + c] = static_cast<uint8_t>(mix(s[4 * x + c], b[4 * x + c], t) + 0.5f);
            }
        }
    }, 64);
    blurred_->markDirty();
    out->markDirty();
    return out;
}

}  // namespace imaging
