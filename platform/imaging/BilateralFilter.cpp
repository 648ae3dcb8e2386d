#include "platform/imaging/BilateralFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

constexpr int kTaps = 4;
constexpr int kTapCount = 2 * kTaps + 1;

struct Pass {
    float gauss[kTapCount];
    float factor;
};

// Rows are kept as four planes (r, g, b, a), each `stride` floats apart,
// so the pixel loops below run straight over plain arrays and vectorise.
//
// One row of one pass: out pixel x from the taps taps[t][x] (t in tap
// order) around centre[x]. Taps run outside, pixels inside; each pixel
// still sums its taps in tap order. The result goes out as planes (stride
// `w`) or, for the last pass, as interleaved RGBA ready to pack.
struct TapRow {
    const float* __restrict r;
    const float* __restrict g;
    const float* __restrict b;
    const float* __restrict a;
    const float* __restrict cr;
    const float* __restrict cg;
    const float* __restrict cb;
    float* __restrict ar;
    float* __restrict ag;
    float* __restrict ab;
    float* __restrict aa;
    float* __restrict total;
};

// Pixels [x0, n) of one tap.
inline void addTapScalar(const TapRow& q, float gauss, float factor, size_t x0, size_t n) {
    for (size_t x = x0; x < n; ++x) {
        const float dr = q.r[x] - q.cr[x], dg = q.g[x] - q.cg[x], db = q.b[x] - q.cb[x];
        const float wgt = gauss * (1.f - std::min(std::sqrt(dr * dr + dg * dg + db * db) * factor, 1.f));
        q.ar[x] += wgt * q.r[x];
        q.ag[x] += wgt * q.g[x];
        q.ab[x] += wgt * q.b[x];
        q.aa[x] += wgt * q.a[x];
        q.total[x] += wgt;
    }
}

// One row of one pass: out pixel x from the taps taps[t][x] (t in tap
// order) around centre[x]. Taps run outside, pixels inside; each pixel
// still sums its taps in tap order. `addTap` does one tap over the row.
// The result goes out as planes (stride `w`) or, for the last pass, as
// interleaved RGBA ready to pack.
template <bool Interleaved, class AddTap>
[[gnu::always_inline]] inline void passRow(const Pass& pass, const float* centre, size_t centreStride,
                                           const float* const* taps, size_t tapStride, int w, float* acc,
                                           float* total, float* out, AddTap addTap) {
    const size_t n = static_cast<size_t>(w);
    std::fill(acc, acc + 4 * n, 0.f);
    std::fill(total, total + n, 0.f);
    TapRow q{nullptr, nullptr, nullptr, nullptr, centre, centre + centreStride, centre + 2 * centreStride,
             acc, acc + n, acc + 2 * n, acc + 3 * n, total};
    for (int t = 0; t < kTapCount; ++t) {
        q.r = taps[t];
        q.g = q.r + tapStride;
        q.b = q.r + 2 * tapStride;
        q.a = q.r + 3 * tapStride;
        addTap(q, pass.gauss[t], pass.factor, n);
    }
    for (size_t x = 0; x < n; ++x) {
        if constexpr (Interleaved) {
            out[4 * x] = q.ar[x] / total[x];
            out[4 * x + 1] = q.ag[x] / total[x];
            out[4 * x + 2] = q.ab[x] / total[x];
            out[4 * x + 3] = q.aa[x] / total[x];
        } else {
            out[x] = q.ar[x] / total[x];
            out[n + x] = q.ag[x] / total[x];
            out[2 * n + x] = q.ab[x] / total[x];
            out[3 * n + x] = q.aa[x] / total[x];
        }
    }
}

using PassRowFn = void (*)(const Pass&, const float*, size_t, const float* const*, size_t, int, float*, float*, float*);

template <bool Interleaved>
void passRowPlain(const Pass& pass, const float* centre, size_t centreStride, const float* const* taps,
                  size_t tapStride, int w, float* acc, float* total, float* out) {
    passRow<Interleaved>(pass, centre, centreStride, taps, tapStride, w, acc, total, out,
                         [](const TapRow& q, float gauss, float factor, size_t n) { addTapScalar(q, gauss, factor, 0, n); });
}

// Eight pixels at a time where the processor has AVX2, with the same
// operations in the same order as addTapScalar and passRow (no fused
// multiply-add), so results are identical. Each group of eight pixels
// runs through all taps with its sums held in registers.
//
// Opaque rows (every alpha 1, as a camera frame's) skip the alpha sums:
// the alpha sum adds the weights times 1 in the order of the weights' own
// sum, so it equals that sum and the quotient is exactly 1. Their last
// pass writes the picture's words straight from the sums, as packRow
// would pack them.
#if defined(__GNUC__) && defined(__x86_64__)
enum class PassOut { Planes, Interleaved, OpaqueWords };

template <PassOut Out, bool Opaque>
[[gnu::target("avx2")]] void passRowAvx2(const Pass& pass, const float* centre, size_t centreStride,
                                         const float* const* taps, size_t tapStride, int w, float* acc, float* total,
                                         float* out) {
    const size_t n = static_cast<size_t>(w);
    const __m256 f = _mm256_set1_ps(pass.factor), one = _mm256_set1_ps(1.f);
    const float* cr = centre;
    const float* cg = centre + centreStride;
    const float* cb = centre + 2 * centreStride;
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256 vcr = _mm256_loadu_ps(cr + x), vcg = _mm256_loadu_ps(cg + x), vcb = _mm256_loadu_ps(cb + x);
        __m256 ar = _mm256_setzero_ps(), ag = ar, ab = ar, aa = ar, sum = ar;
        for (int t = 0; t < kTapCount; ++t) {
            const float* tr = taps[t] + x;
            const __m256 r = _mm256_loadu_ps(tr), gr = _mm256_loadu_ps(tr + tapStride), b = _mm256_loadu_ps(tr + 2 * tapStride);
            __m256 wgt = _mm256_set1_ps(pass.gauss[t]);
            if (t != kTaps) {
                // (The centre tap is the centre pixel: distance 0, its weight the Gaussian's alone.)
                const __m256 dr = _mm256_sub_ps(r, vcr), dg = _mm256_sub_ps(gr, vcg), db = _mm256_sub_ps(b, vcb);
                const __m256 d2 = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dr, dr), _mm256_mul_ps(dg, dg)), _mm256_mul_ps(db, db));
                // std::min(v, 1) is v unless 1 < v: the operand order of minps.
                wgt = _mm256_mul_ps(wgt, _mm256_sub_ps(one, _mm256_min_ps(_mm256_mul_ps(_mm256_sqrt_ps(d2), f), one)));
            }
            ar = _mm256_add_ps(ar, _mm256_mul_ps(wgt, r));
            ag = _mm256_add_ps(ag, _mm256_mul_ps(wgt, gr));
            ab = _mm256_add_ps(ab, _mm256_mul_ps(wgt, b));
            if constexpr (!Opaque) aa = _mm256_add_ps(aa, _mm256_mul_ps(wgt, _mm256_loadu_ps(tr + 3 * tapStride)));
            sum = _mm256_add_ps(sum, wgt);
        }
        __m256 vr = _mm256_div_ps(ar, sum), vg = _mm256_div_ps(ag, sum), vb = _mm256_div_ps(ab, sum);
        __m256 va = Opaque ? one : _mm256_div_ps(aa, sum);
        if constexpr (Out == PassOut::OpaqueWords) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), packOpaque8(vr, vg, vb));
        } else if constexpr (Out == PassOut::Interleaved) {
            // Channels to pixels: halves hold pixels 0-3 and 4-7.
            const __m256 t0 = _mm256_unpacklo_ps(vr, vg), t1 = _mm256_unpackhi_ps(vr, vg);
            const __m256 t2 = _mm256_unpacklo_ps(vb, va), t3 = _mm256_unpackhi_ps(vb, va);
            const __m256 p0 = _mm256_shuffle_ps(t0, t2, 0x44), p1 = _mm256_shuffle_ps(t0, t2, 0xee);
            const __m256 p2 = _mm256_shuffle_ps(t1, t3, 0x44), p3 = _mm256_shuffle_ps(t1, t3, 0xee);
            float* o = out + 4 * x;
            _mm256_storeu_ps(o, _mm256_permute2f128_ps(p0, p1, 0x20));
            _mm256_storeu_ps(o + 8, _mm256_permute2f128_ps(p2, p3, 0x20));
            _mm256_storeu_ps(o + 16, _mm256_permute2f128_ps(p0, p1, 0x31));
            _mm256_storeu_ps(o + 24, _mm256_permute2f128_ps(p2, p3, 0x31));
        } else {
            _mm256_storeu_ps(out + x, vr);
            _mm256_storeu_ps(out + n + x, vg);
            _mm256_storeu_ps(out + 2 * n + x, vb);
            _mm256_storeu_ps(out + 3 * n + x, va);
        }
    }
    if (x == n) return;
    // The last few pixels as passRow does them (an opaque row's alpha
    // plane holds ones).
    const size_t rest = n - x;
    std::fill(acc, acc + 4 * rest, 0.f);
    std::fill(total, total + rest, 0.f);
    TapRow q{nullptr, nullptr, nullptr, nullptr, cr + x, cg + x, cb + x, acc, acc + rest, acc + 2 * rest, acc + 3 * rest, total};
    for (int t = 0; t < kTapCount; ++t) {
        q.r = taps[t] + x;
        q.g = q.r + tapStride;
        q.b = q.r + 2 * tapStride;
        q.a = q.r + 3 * tapStride;
        addTapScalar(q, pass.gauss[t], pass.factor, 0, rest);
    }
    for (size_t i = 0; i < rest; ++i) {
        const float v[4] = {q.ar[i] / total[i], q.ag[i] / total[i], q.ab[i] / total[i], q.aa[i] / total[i]};
        if constexpr (Out == PassOut::OpaqueWords) {
            packRow(v, reinterpret_cast<uint32_t*>(out) + x + i, 1);
        } else {
            for (size_t k = 0; k < 4; ++k) {
                if constexpr (Out == PassOut::Interleaved) out[4 * (x + i) + k] = v[k];
                else out[k * n + x + i] = v[k];
            }
        }
    }
}

template <bool Interleaved>
PassRowFn pickPassRow() {
    return __builtin_cpu_supports("avx2") ? passRowAvx2<Interleaved ? PassOut::Interleaved : PassOut::Planes, false>
                                          : passRowPlain<Interleaved>;
}

// The opaque forms where the processor has them: across (planes) and down
// (words); null elsewhere.
PassRowFn pickOpaquePassRow(bool words) {
    if (!__builtin_cpu_supports("avx2")) return nullptr;
    return words ? passRowAvx2<PassOut::OpaqueWords, true> : passRowAvx2<PassOut::Planes, true>;
}
#else
template <bool Interleaved>
PassRowFn pickPassRow() { return passRowPlain<Interleaved>; }
PassRowFn pickOpaquePassRow(bool) { return nullptr; }
#endif

// Whether every pixel of a row is opaque.
bool opaqueRow(const uint32_t* words, int w) {
    uint32_t all = 0xffffffffu;
    for (int x = 0; x < w; ++x) all &= words[x];
    return all >> 24 == 0xff;
}

// An opaque row as padded planes (`reach` edge pixels repeated on either
// side), each value what unpackRow gives it: level times 1 / 255.
void opaqueRowToPlanes(const uint32_t* words, int w, int reach, float* planes, size_t stride) {
    float* r = planes + reach;
    float* g = r + stride;
    float* b = g + stride;
    float* a = b + stride;
    const float k = 1.f / 255.f;
    for (int x = 0; x < w; ++x) {
        const uint32_t p = words[x];
        r[x] = static_cast<float>((p >> 16) & 0xff) * k;
        g[x] = static_cast<float>((p >> 8) & 0xff) * k;
        b[x] = static_cast<float>(p & 0xff) * k;
        a[x] = 1.f;
    }
}

// Per-thread scratch kept from frame to frame.
struct Scratch {
    std::vector<float> unpacked, padded, across, acc, total, down;
};

}  // namespace

BilateralFilter::BilateralFilter(double distanceNormalizationFactor, double texelSpacing) {
    setDistanceNormalizationFactor(distanceNormalizationFactor);
    setTexelSpacing(texelSpacing);
}

void BilateralFilter::setDistanceNormalizationFactor(double value) { factor_ = std::clamp(value, 0.1, 100.0); }
void BilateralFilter::setTexelSpacing(double value) { spacing_ = std::clamp(value, 0.0, 10.0); }

graphics::ImagePtr BilateralFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& in = inputs[0];
    auto out = outputLike(*in, reuse);
    if (!out) return nullptr;
    const int w = in->pixelWidth(), h = in->pixelHeight();
    Pass pass{};
    pass.factor = static_cast<float>(factor_);
    for (int t = -kTaps; t <= kTaps; ++t) pass.gauss[t + kTaps] = std::exp(-(t * t) / 8.f);
    int offset[kTapCount];
    for (int t = -kTaps; t <= kTaps; ++t) offset[t + kTaps] = static_cast<int>(std::lround(t * spacing_));
    const int reach = std::abs(offset[0]);
    const size_t rowFloats = static_cast<size_t>(w) * 4;
    const size_t paddedStride = static_cast<size_t>(w + 2 * reach);
    static const PassRowFn acrossRow = pickPassRow<false>();
    static const PassRowFn downRow = pickPassRow<true>();
    static const PassRowFn opaqueAcrossRow = pickOpaquePassRow(false);
    static const PassRowFn opaqueDownRow = pickOpaquePassRow(true);

    // Each band of rows runs both passes on its own: the across pass over
    // the band and the rows the down pass reaches beyond it.
    parallelRows(h, [&](int y0, int y1) {
        thread_local Scratch s;
        const int r0 = std::max(0, y0 - reach), r1 = std::min(h, y1 + reach);
        s.across.resize(static_cast<size_t>(r1 - r0) * rowFloats);
        s.unpacked.resize(rowFloats);
        s.padded.resize(4 * paddedStride);
        s.acc.resize(rowFloats);
        s.total.resize(static_cast<size_t>(w));
        s.down.resize(rowFloats);
        const float* taps[kTapCount];
        // Across: each plane of the row with its edge pixels repeated
        // `reach` times on either side, so every tap reads in bounds
        // without a clamp.
        const float* row = s.padded.data() + reach;
        for (int t = 0; t < kTapCount; ++t) taps[t] = row + offset[t];
        bool opaqueBand = opaqueAcrossRow != nullptr;
        for (int y = r0; y < r1; ++y) {
            const bool opaque = opaqueAcrossRow && opaqueRow(in->row(y), w);
            opaqueBand = opaqueBand && opaque;
            if (opaque) {
                opaqueRowToPlanes(in->row(y), w, reach, s.padded.data(), paddedStride);
            } else {
                unpackRow(in->row(y), s.unpacked.data(), w);
                for (size_t k = 0; k < 4; ++k) {
                    float* plane = s.padded.data() + k * paddedStride;
                    for (int x = 0; x < w; ++x) plane[reach + x] = s.unpacked[4 * static_cast<size_t>(x) + k];
                }
            }
            for (size_t k = 0; k < 4; ++k) {
                float* plane = s.padded.data() + k * paddedStride;
                std::fill(plane, plane + reach, plane[reach]);
                std::fill(plane + reach + w, plane + 2 * reach + w, plane[reach + w - 1]);
            }
            (opaque ? opaqueAcrossRow : acrossRow)(pass, row, paddedStride, taps, paddedStride, w, s.acc.data(),
                                                   s.total.data(), &s.across[static_cast<size_t>(y - r0) * rowFloats]);
        }
        for (int y = y0; y < y1; ++y) {
            for (int t = 0; t < kTapCount; ++t)
                taps[t] = &s.across[static_cast<size_t>(std::clamp(y + offset[t], 0, h - 1) - r0) * rowFloats];
            const float* centre = &s.across[static_cast<size_t>(y - r0) * rowFloats];
            if (opaqueBand) {
                opaqueDownRow(pass, centre, static_cast<size_t>(w), taps, static_cast<size_t>(w), w, s.acc.data(),
                              s.total.data(), reinterpret_cast<float*>(out->row(y)));
                continue;
            }
            downRow(pass, centre, static_cast<size_t>(w), taps, static_cast<size_t>(w), w, s.acc.data(), s.total.data(),
                    s.down.data());
            packRow(s.down.data(), out->row(y), w);
        }
    }, std::max(32, 4 * reach));
    out->markDirty();
    return out;
}

}  // namespace imaging
