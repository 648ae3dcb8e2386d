#include "platform/imaging/Kernels.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

cv::Mat premultipliedMat(const graphics::Image& image) {
    cairo_surface_flush(image.surface());
    return cv::Mat(image.pixelHeight(), image.pixelWidth(), CV_8UC4, const_cast<uint8_t*>(image.data()),
                   static_cast<size_t>(image.stride()));
}

cv::Mat straightBGR(const graphics::Image& image) {
    const int w = image.pixelWidth();
    cv::Mat out(image.pixelHeight(), w, CV_8UC3);
    cairo_surface_flush(image.surface());
    parallelRows(image.pixelHeight(), [&](int y0, int y1) {
        std::vector<float> row(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            unpackRow(image.row(y), row.data(), w);
            uint8_t* o = out.ptr<uint8_t>(y);
            for (int x = 0; x < w; ++x) {
                o[3 * x + 0] = static_cast<uint8_t>(clamp01(row[4 * x + 2]) * 255.f + 0.5f);
                o[3 * x + 1] = static_cast<uint8_t>(clamp01(row[4 * x + 1]) * 255.f + 0.5f);
                o[3 * x + 2] = static_cast<uint8_t>(clamp01(row[4 * x + 0]) * 255.f + 0.5f);
            }
        }
    });
    return out;
}

cv::Mat straightLuma(const graphics::Image& image) {
    const int w = image.pixelWidth();
    cv::Mat out(image.pixelHeight(), w, CV_8UC1);
    cairo_surface_flush(image.surface());
    parallelRows(image.pixelHeight(), [&](int y0, int y1) {
        std::vector<float> row(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            unpackRow(image.row(y), row.data(), w);
            uint8_t* o = out.ptr<uint8_t>(y);
            for (int x = 0; x < w; ++x) {
                float l = kLumaR * row[4 * x] + kLumaG * row[4 * x + 1] + kLumaB * row[4 * x + 2];
                o[x] = static_cast<uint8_t>(clamp01(l) * 255.f + 0.5f);
            }
        }
    });
    return out;
}

void neighbourhoodRows(const graphics::Image& input, graphics::Image& output, int radius, const RowKernel& kernel) {
    const int w = input.pixelWidth(), h = input.pixelHeight();
    const int padded = w + 2 * radius;
    cairo_surface_flush(input.surface());
    parallelRows(h, [&](int y0, int y1) {
        const int span = 2 * radius + 1;
        // A ring of unpacked rows: the row for picture row yy sits in slot yy mod span.
        std::vector<std::vector<float>> ring(static_cast<size_t>(span), std::vector<float>(static_cast<size_t>(padded) * 4));
        std::vector<int> held(static_cast<size_t>(span), -1);
        std::vector<const float*> rows(static_cast<size_t>(span));
        std::vector<float> out(static_cast<size_t>(w) * 4);
        auto load = [&](int yy) -> const float* {
            int clamped = std::clamp(yy, 0, h - 1);
            size_t slot = static_cast<size_t>(((yy % span) + span) % span);
            if (held[slot] != yy) {
                float* r = ring[slot].data();
                unpackRow(input.row(clamped), r + 4 * radius, w);
                for (int x = 0; x < radius; ++x) {
                    std::memcpy(r + 4 * x, r + 4 * radius, 4 * sizeof(float));
                    std::memcpy(r + 4 * (radius + w + x), r + 4 * (radius + w - 1), 4 * sizeof(float));
                }
                held[slot] = yy;
            }
            return ring[slot].data();
        };
        for (int y = y0; y < y1; ++y) {
            for (int k = 0; k < span; ++k) rows[static_cast<size_t>(k)] = load(y - radius + k);
            std::memcpy(out.data(), rows[static_cast<size_t>(radius)] + 4 * radius, out.size() * sizeof(float));
            kernel(rows.data(), out.data(), y);
            packRow(out.data(), output.row(y), w);
        }
    });
    output.markDirty();
}

void gaussianBlur(const graphics::Image& input, graphics::Image& output, double sigma) {
    cv::Mat src = premultipliedMat(input);
    cv::Mat dst(output.pixelHeight(), output.pixelWidth(), CV_8UC4, output.data(), static_cast<size_t>(output.stride()));
    if (sigma <= 0) {
        src.copyTo(dst);
    } else {
        // Bands read their neighbours from the whole picture (ROI borders are
        // not isolated), so banding changes nothing in the result.
        parallelRows(input.pixelHeight(), [&](int y0, int y1) {
            cv::Mat s = src.rowRange(y0, y1), d = dst.rowRange(y0, y1);
            cv::GaussianBlur(s, d, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        }, 64);
    }
    output.markDirty();
}

}  // namespace imaging
