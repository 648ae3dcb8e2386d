#include "platform/imaging/FixedGaussian.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/imaging/PixelsAvx2.h"

namespace imaging {

FixedGaussian::FixedGaussian(double sigma) {
    if (!(sigma >= 0.1)) {
        weights_ = {1, 0};
        return;
    }
    sigma = std::min(sigma, 200.0);
    radius_ = static_cast<int>(std::lrint(sigma * 6 + 1) | 1) / 2;
    std::vector<double> g(static_cast<size_t>(radius_) + 1);
    double sum = 0;
    for (int k = 0; k <= radius_; ++k) {
        g[static_cast<size_t>(k)] = std::exp(-(k * k) / (2 * sigma * sigma));
        sum += k ? 2 * g[static_cast<size_t>(k)] : g[0];
    }
    // The most bits (at most 16) that keep every weight a signed 16-bit value.
    for (bits_ = 16;; --bits_) {
        const double one = std::ldexp(1.0, bits_);
        std::vector<long> w(g.size());
        long sides = 0;
        for (size_t k = 1; k < g.size(); ++k) sides += 2 * (w[k] = std::lround(g[k] / sum * one));
        w[0] = static_cast<long>(one) - sides;  // the weights sum to 2^bits exactly
        if (w[0] > 32767 || w[0] < 0) continue;
        weights_.assign(w.begin(), w.end());
        weights_.push_back(0);
        return;
    }
}

namespace {

// Rows y - radius .. y + radius of the picture, edges clamped, as bytes.
void clampedRows(const graphics::Image& src, int y, int radius, std::vector<const uint8_t*>& rows) {
    rows.resize(static_cast<size_t>(2 * radius + 1));
    for (int k = -radius; k <= radius; ++k)
        rows[static_cast<size_t>(k + radius)] =
            reinterpret_cast<const uint8_t*>(src.row(std::clamp(y + k, 0, src.pixelHeight() - 1)));
}

// Two taps' weights as one 32-bit lane (a low, b high) for a multiply-add.
inline int32_t pairWeights(int16_t a, int16_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(a)) |
                                (static_cast<uint32_t>(static_cast<uint16_t>(b)) << 16));
}

// The down pass of bytes [from, to) into out[0..]: rows[radius + k] is
// row y + k.
void downScalar(const uint8_t* const* rows, const int16_t* w, int radius, int bits, size_t from, size_t to,
                uint16_t* out) {
    const uint8_t* const* mid = rows + radius;
    for (size_t i = from; i < to; ++i) {
        int32_t acc = w[0] * mid[0][i];
        for (int k = 1; k <= radius; ++k) acc += w[k] * (mid[-k][i] + mid[k][i]);
        out[i - from] = static_cast<uint16_t>((acc + (1 << (bits - 7))) >> (bits - 6));
    }
}

void acrossScalar(const uint16_t* padded, const int16_t* w, int radius, int bits, size_t from, size_t to,
                  uint8_t* out) {
    // Element i of the output reads padded element i + 4 (radius + k).
    for (size_t i = from; i < to; ++i) {
        const uint16_t* centre = padded + i + 4 * static_cast<size_t>(radius);
        int32_t acc = w[0] * centre[0];
        for (int k = 1; k <= radius; ++k) acc += w[k] * (centre[-4 * k] + centre[4 * k]);
        out[i] = static_cast<uint8_t>((acc + (1 << (bits + 5))) >> (bits + 6));
    }
}

#if defined(VELTA_IMAGING_AVX2)
// Bytes i..i + 15 of a row as 16-bit values.
[[gnu::target("avx2")]] inline __m256i widened16(const uint8_t* row, size_t i) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)));
}

// Sixteen bytes a step, the taps folded about the centre row (a + b fits
// 16 bits) and taken two at a time by a multiply-add. Returns the bytes done.
[[gnu::target("avx2")]] size_t downAvx2(const uint8_t* const* rows, const int16_t* w, int radius, int bits,
                                        size_t from, size_t to, uint16_t* out) {
    const uint8_t* const* mid = rows + radius;
    const __m256i round = _mm256_set1_epi32(1 << (bits - 7));
    size_t i = from;
    for (; i + 16 <= to; i += 16) {
        __m256i lo = round, hi = round;
        for (int k = 0; k <= radius; k += 2) {
            const __m256i a = k ? _mm256_add_epi16(widened16(mid[-k], i), widened16(mid[k], i)) : widened16(mid[0], i);
            const __m256i b = k + 1 <= radius ? _mm256_add_epi16(widened16(mid[-k - 1], i), widened16(mid[k + 1], i))
                                              : _mm256_setzero_si256();
            const __m256i pair = _mm256_set1_epi32(pairWeights(w[k], w[k + 1]));
            lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), pair));
            hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), pair));
        }
        const __m256i v = _mm256_packus_epi32(_mm256_srai_epi32(lo, bits - 6), _mm256_srai_epi32(hi, bits - 6));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (i - from)), v);
    }
    return i;
}

// The sixteen values k pixels from `centre`.
[[gnu::target("avx2")]] inline __m256i pixelTap16(const uint16_t* centre, int k) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(centre + 4 * k));
}

// Four pixels (sixteen bytes) a step, folded and paired as the down pass
// does it. Returns the bytes done.
[[gnu::target("avx2")]] size_t acrossAvx2(const uint16_t* padded, const int16_t* w, int radius, int bits, size_t from,
                                          size_t to, uint8_t* out) {
    const __m256i round = _mm256_set1_epi32(1 << (bits + 5));
    size_t i = from;
    for (; i + 16 <= to; i += 16) {
        const uint16_t* centre = padded + i + 4 * static_cast<size_t>(radius);
        __m256i lo = round, hi = round;
        for (int k = 0; k <= radius; k += 2) {
            const __m256i a = k ? _mm256_add_epi16(pixelTap16(centre, -k), pixelTap16(centre, k)) : pixelTap16(centre, 0);
            const __m256i b = k + 1 <= radius ? _mm256_add_epi16(pixelTap16(centre, -k - 1), pixelTap16(centre, k + 1))
                                              : _mm256_setzero_si256();
            const __m256i pair = _mm256_set1_epi32(pairWeights(w[k], w[k + 1]));
            lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), pair));
            hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), pair));
        }
        const __m256i v = _mm256_packus_epi32(_mm256_srai_epi32(lo, bits + 6), _mm256_srai_epi32(hi, bits + 6));
        const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
    }
    return i;
}
#endif

}  // namespace

void FixedGaussian::downPass(const graphics::Image& src, int y, int from, int to, uint16_t* out) const {
    thread_local std::vector<const uint8_t*> rows;
    clampedRows(src, y, radius_, rows);
    const size_t b0 = 4 * static_cast<size_t>(from), b1 = 4 * static_cast<size_t>(to);
    size_t i = b0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = downAvx2(rows.data(), weights_.data(), radius_, bits_, b0, b1, out);
#endif
    downScalar(rows.data(), weights_.data(), radius_, bits_, i, b1, out + (i - b0));
}

void FixedGaussian::acrossPass(const uint16_t* padded, int count, uint8_t* out) const {
    const size_t n = 4 * static_cast<size_t>(count);
    size_t i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = acrossAvx2(padded, weights_.data(), radius_, bits_, 0, n, out);
#endif
    acrossScalar(padded, weights_.data(), radius_, bits_, i, n, out);
}

void FixedGaussian::blurRow(const graphics::Image& src, int y, int x0, int x1, uint8_t* out, Scratch& scratch) const {
    if (x1 <= x0) return;
    if (radius_ == 0) {
        std::memcpy(out, src.row(y) + x0, 4 * static_cast<size_t>(x1 - x0));
        return;
    }
    const int w = src.pixelWidth();
    // Pixel x0 - radius + j of the down pass at j, up to x1 + radius.
    const int first = x0 - radius_, from = std::max(0, first), to = std::min(w, x1 + radius_);
    const size_t pixels = static_cast<size_t>(x1 - x0 + 2 * radius_);
    scratch.down.resize(4 * pixels);
    uint16_t* padded = scratch.down.data();
    downPass(src, y, from, to, padded + 4 * static_cast<size_t>(from - first));
    // Beyond the picture's edges the edge pixels repeat.
    for (int x = first; x < from; ++x) std::memcpy(padded + 4 * (x - first), padded + 4 * (from - first), 8);
    for (int x = to; x < x1 + radius_; ++x) std::memcpy(padded + 4 * (x - first), padded + 4 * (to - 1 - first), 8);
    acrossPass(padded, x1 - x0, out);
}

}  // namespace imaging
