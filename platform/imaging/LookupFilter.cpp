#include "platform/imaging/LookupFilter.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/foundation/Log.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

void LookupFilter::setIntensity(double value) { intensity_ = std::clamp(value, 0.0, 1.0); }

std::vector<float> LookupFilter::tableFromPicture(const graphics::Image& table) {
    if (table.pixelWidth() != 512 || table.pixelHeight() != 512) return {};
    cairo_surface_flush(table.surface());
    std::vector<float> out(64 * 64 * 64 * 4);
    std::vector<float> row(512 * 4);
    for (int py = 0; py < 512; ++py) {
        unpackRow(table.row(py), row.data(), 512);
        int g = py % 64, tileRow = py / 64;
        for (int px = 0; px < 512; ++px) {
            int q = tileRow * 8 + px / 64, r = px % 64;
            float* e = &out[((static_cast<size_t>(q) * 64 + g) * 64 + r) * 4];
            e[0] = row[px * 4];
            e[1] = row[px * 4 + 1];
            e[2] = row[px * 4 + 2];
            e[3] = 0.f;
        }
    }
    return out;
}

void LookupFilter::lookupRow(const float* table, float intensity, float* p, int count) {
    for (int i = 0; i < count; ++i) {
        float* q = p + 4 * i;
        float r = clamp01(q[0]) * 63.f, g = clamp01(q[1]) * 63.f, b = clamp01(q[2]) * 63.f;
        int r0 = static_cast<int>(r), g0 = static_cast<int>(g), b0 = static_cast<int>(b);
        float fr = r - r0, fg = g - g0, fb = b - b0;
        int r1 = std::min(r0 + 1, 63), g1 = std::min(g0 + 1, 63), b1 = std::min(b0 + 1, 63);
#if defined(__SSE2__)
        // Entries are (r, g, b, 0): one register per corner, the same
        // arithmetic as the scalar form below.
        auto tile = [&](int q) {
            const float* t = table + static_cast<size_t>(q) * 64 * 64 * 4;
            __m128 t00 = _mm_loadu_ps(t + (g0 * 64 + r0) * 4), t01 = _mm_loadu_ps(t + (g0 * 64 + r1) * 4);
            __m128 t10 = _mm_loadu_ps(t + (g1 * 64 + r0) * 4), t11 = _mm_loadu_ps(t + (g1 * 64 + r1) * 4);
            __m128 vr = _mm_set1_ps(fr), vg = _mm_set1_ps(fg);
            __m128 top = _mm_add_ps(t00, _mm_mul_ps(_mm_sub_ps(t01, t00), vr));
            __m128 bottom = _mm_add_ps(t10, _mm_mul_ps(_mm_sub_ps(t11, t10), vr));
            return _mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bottom, top), vg));
        };
        __m128 looked = _mm_mul_ps(_mm_set1_ps(1.f - fb), tile(b0));
        if (fb != 0.f) looked = _mm_add_ps(looked, _mm_mul_ps(_mm_set1_ps(fb), tile(b1)));
        float out[4];
        _mm_storeu_ps(out, looked);
#else
        float out[3] = {0, 0, 0};
        const int bs[2] = {b0, b1};
        const float bw[2] = {1.f - fb, fb};
        for (int k = 0; k < 2; ++k) {
            if (bw[k] == 0.f) continue;
            const float* t = table + static_cast<size_t>(bs[k]) * 64 * 64 * 4;
            const float* t00 = t + (g0 * 64 + r0) * 4;
            const float* t01 = t + (g0 * 64 + r1) * 4;
            const float* t10 = t + (g1 * 64 + r0) * 4;
            const float* t11 = t + (g1 * 64 + r1) * 4;
            for (int c = 0; c < 3; ++c) {
                float top = mix(t00[c], t01[c], fr), bottom = mix(t10[c], t11[c], fr);
                out[c] += bw[k] * mix(top, bottom, fg);
            }
        }
#endif
        q[0] = mix(q[0], out[0], intensity);
        q[1] = mix(q[1], out[1], intensity);
        q[2] = mix(q[2], out[2], intensity);
    }
}

namespace {

bool samePixels(const graphics::Image& a, const graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    const size_t rowBytes = static_cast<size_t>(a.pixelWidth()) * sizeof(uint32_t);
    std::atomic<bool> same{true};
    parallelRows(a.pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1 && same.load(std::memory_order_relaxed); ++y)
            if (std::memcmp(a.row(y), b.row(y), rowBytes) != 0) same = false;
    });
    return same;
}

}  // namespace

bool LookupFilter::keptOutputFits(const graphics::Image& input, const graphics::ImagePtr& reuse) const {
    if (!keptInput_ || keptIntensity_ != intensity_ || !holdsLatestRender(reuse)) return false;
    if (reuse->pixelWidth() != input.pixelWidth() || reuse->pixelHeight() != input.pixelHeight()) return false;
    return samePixels(input, *keptInput_);
}

void LookupFilter::keepInput(const graphics::Image& input) {
    if (!keptInput_ || keptInput_->pixelWidth() != input.pixelWidth() ||
        keptInput_->pixelHeight() != input.pixelHeight())
        keptInput_ = graphics::Image::create(input.pixelWidth(), input.pixelHeight());
    if (!keptInput_) return;
    const size_t rowBytes = static_cast<size_t>(input.pixelWidth()) * sizeof(uint32_t);
    parallelRows(input.pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) std::memcpy(keptInput_->row(y), input.row(y), rowBytes);
    });
    keptIntensity_ = intensity_;
}

graphics::ImagePtr LookupFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& input = inputs[0];
    const auto& tablePicture = inputs[1];
    // A table picture is parsed once, when it arrives.
    if (tablePicture != tableSource_) {
        tableSource_ = tablePicture;
        table_ = tableFromPicture(*tablePicture);
        keptInput_ = nullptr;
        refused_ = table_.empty();
        if (refused_)
            foundation::logf("Lookup table refused: it is %d x %d pixels, not 512 x 512",
                             tablePicture->pixelWidth(), tablePicture->pixelHeight());
    }
    if (refused_ || intensity_ == 0) return input;
    const RowReader rows = inputRows(input);
    cairo_surface_flush(input->surface());
    const bool still = !rows.hasKernels();
    if (still && keptOutputFits(*input, reuse)) {
        return outputLike(*input, reuse);  // with this input's scale and orientation
    }
    // Pictures are kept only once they come again: a one-off pass copies nothing.
    const bool again = still && lastInput_.lock() == input;
    lastInput_ = input;
    if (!again) keptInput_ = nullptr;
    keptIntensity_ = -1;
    auto out = outputLike(*input, reuse);
    if (!out) return nullptr;
    const int w = input->pixelWidth();
    const float intensity = static_cast<float>(intensity_);
    const float* table = table_.data();
    parallelRows(input->pixelHeight(), [&](int y0, int y1) {
        std::vector<float> row(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            rows.read(y, row.data());
            lookupRow(table, intensity, row.data(), w);
            packRow(row.data(), out->row(y), w);
        }
    });
    out->markDirty();
    if (again) keepInput(*input);
    return out;
}

}  // namespace imaging
