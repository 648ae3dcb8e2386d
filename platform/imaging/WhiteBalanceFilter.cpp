#include "platform/imaging/WhiteBalanceFilter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {
namespace {

// The colour warmth blends towards.
constexpr double kWarmBlend[3] = {0.93, 0.54, 0.0};

using Tint = WhiteBalanceFilter::Tint;
using Warmth = WhiteBalanceFilter::Warmth;

Tint tintOf(double tint) { return {static_cast<float>(tint / 100.0 * 0.05226)}; }

// Q's row of RGB-to-YIQ, its limits, and the Q column of YIQ-to-RGB.
constexpr float kQr = 0.211f, kQg = -0.523f, kQb = 0.312f, kQLimit = 0.5226f;
constexpr float kFromQ[3] = {0.621f, -0.647f, 1.703f};

Warmth warmthOf(double temperature) {
    const double t = temperature - 5000.0;
    const double k = t * (temperature < 5000 ? 0.0004 : 0.00006);
    Warmth w{};
    for (int c = 0; c < 3; ++c) {
        const double e = k * (2.0 * kWarmBlend[c] - 1.0);
        w.a[c] = static_cast<float>(1.0 + e);
        w.b[c] = static_cast<float>(1.0 - e);
        w.c[c] = static_cast<float>(1.0 - static_cast<double>(w.b[c]));
        w.lower[c] = e > 0;
    }
    w.warmer = k > 0;
    return w;
}

bool warms(double temperature) { return temperature != 5000; }

// One value through the warmth's curve: std::min and std::max pick as
// _mm256_min_ps(high, low) and _mm256_max_ps(high, low) do.
inline float warmed(float v, const Warmth& w, int c) {
    const float low = v * w.a[c], high = std::fma(v, w.b[c], w.c[c]);
    return w.lower[c] ? std::min(low, high) : std::max(low, high);
}

#if defined(VELTA_IMAGING_AVX2)
// The tint's and the warmth's weights broadcast, eight pixels a step,
// each lane as the scalar loops.
struct Tint8 {
    __m256 qRow[3], shift, qLow, qHigh, fromQ[3];
};

[[gnu::target("avx2,fma")]] inline Tint8 broadcast8(const Tint& k) {
    Tint8 v;
    for (int c = 0; c < 3; ++c) v.fromQ[c] = _mm256_set1_ps(kFromQ[c]);
    v.qRow[0] = _mm256_set1_ps(kQr);
    v.qRow[1] = _mm256_set1_ps(kQg);
    v.qRow[2] = _mm256_set1_ps(kQb);
    v.shift = _mm256_set1_ps(k.shift);
    v.qLow = _mm256_set1_ps(-kQLimit);
    v.qHigh = _mm256_set1_ps(kQLimit);
    return v;
}

struct Warmth8 {
    __m256 a[3], b[3], c[3];
};

[[gnu::target("avx2,fma")]] inline Warmth8 broadcast8(const Warmth& w) {
    Warmth8 v;
    for (int c = 0; c < 3; ++c) {
        v.a[c] = _mm256_set1_ps(w.a[c]);
        v.b[c] = _mm256_set1_ps(w.b[c]);
        v.c[c] = _mm256_set1_ps(w.c[c]);
    }
    return v;
}

[[gnu::target("avx2,fma")]] inline void tint8(Pixels8& q, const Tint8& k) {
    const __m256 Q = fusedWeighted8(q, k.qRow[0], k.qRow[1], k.qRow[2]);
    const __m256 moved = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(Q, k.shift), k.qLow), k.qHigh);
    const __m256 d = _mm256_sub_ps(moved, Q);
    q.r = _mm256_fmadd_ps(k.fromQ[0], d, q.r);
    q.g = _mm256_fmadd_ps(k.fromQ[1], d, q.g);
    q.b = _mm256_fmadd_ps(k.fromQ[2], d, q.b);
}

// Returns how many pixels it did.
[[gnu::target("avx2,fma")]] int tintRowAvx2(float* p, int count, const Tint& tint, bool clamp) {
    const Tint8 k = broadcast8(tint);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 q = loadPixels8(p + 4 * i);
        tint8(q, k);
        if (clamp) clampPixels8(q);
        storePixels8(q, p + 4 * i);
    }
    return i;
}

// Channel c of eight pixels through the warmth's curve.
template <bool Lower>
[[gnu::target("avx2,fma")]] inline __m256 warm8(__m256 v, const Warmth8& w, int c) {
    const __m256 low = _mm256_mul_ps(v, w.a[c]), high = _mm256_fmadd_ps(v, w.b[c], w.c[c]);
    return Lower ? _mm256_min_ps(high, low) : _mm256_max_ps(high, low);
}

// The warmth, two interleaved pixels a step: alpha's lanes have a = b = 1
// and c = 0, which gives it back as it was. Returns how many pixels it did.
[[gnu::target("avx2,fma")]] int warmRowAvx2(float* p, int count, const Warmth& w, bool clamp) {
    const __m256 a = _mm256_setr_ps(w.a[0], w.a[1], w.a[2], 1.f, w.a[0], w.a[1], w.a[2], 1.f);
    const __m256 b = _mm256_setr_ps(w.b[0], w.b[1], w.b[2], 1.f, w.b[0], w.b[1], w.b[2], 1.f);
    const __m256 c = _mm256_setr_ps(w.c[0], w.c[1], w.c[2], 0.f, w.c[0], w.c[1], w.c[2], 0.f);
    const __m256 lower = _mm256_castsi256_ps(_mm256_setr_epi32(-w.lower[0], -w.lower[1], -w.lower[2], 0,
                                                               -w.lower[0], -w.lower[1], -w.lower[2], 0));
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m256 v = _mm256_loadu_ps(p + 4 * i);
        const __m256 low = _mm256_mul_ps(v, a), high = _mm256_fmadd_ps(v, b, c);
        const __m256 o = _mm256_blendv_ps(_mm256_max_ps(high, low), _mm256_min_ps(high, low), lower);
        _mm256_storeu_ps(p + 4 * i, clamp ? clamp01x8(o) : o);
    }
    return i;
}

// The tint, then the warmth, as processRow does them, then clamping; each
// only where it moves the picture. Warmer: red and green take the lower
// line, blue the higher (Warmth::lower).
// Pixels from..count - 1, eight a step.
template <bool Tinted, bool Warmed, bool Warmer>
[[gnu::target("avx2,fma")]] void balanceRunAvx2(float* const* planes, int from, int count, const Tint& tint,
                                                const Warmth& warmth) {
    const Tint8 k = broadcast8(tint);
    const Warmth8 w = broadcast8(warmth);
    // Held apart from `planes`: stores to a plane do not make the loop read
    // the pointers again.
    float* const colours[3] = {planes[0], planes[1], planes[2]};
    for (int i = from; i + 8 <= count; i += 8) {
        Pixels8 q = loadColours8(colours, i);
        if constexpr (Tinted) tint8(q, k);
        if constexpr (Warmed) {
            q.r = warm8<Warmer>(q.r, w, 0);
            q.g = warm8<Warmer>(q.g, w, 1);
            q.b = warm8<!Warmer>(q.b, w, 2);
        }
        clampColours8(q);
        storeColours8(q, colours, i);
    }
}

VELTA_AVX512_CODE_BEGIN
// Sixteen values through the warmth's curve, as warm8.
template <bool Lower>
VELTA_AVX512 inline __m512 warm16(__m512 v, __m512 a, __m512 b, __m512 c) {
    const __m512 low = _mm512_mul_ps(v, a), high = _mm512_fmadd_ps(v, b, c);
    return Lower ? _mm512_min_ps(high, low) : _mm512_max_ps(high, low);
}

// balanceRunAvx2, sixteen pixels a step and lane for lane its operations;
// returns how many pixels it did.
template <bool Tinted, bool Warmed, bool Warmer>
VELTA_AVX512 int balanceRunAvx512(float* const* planes, int count, const Tint& tint, const Warmth& warmth) {
    __m512 qRow[3], fromQ[3], a[3], b[3], c[3];
    const float rowOfQ[3] = {kQr, kQg, kQb};
    for (int n = 0; n < 3; ++n) {
        qRow[n] = _mm512_set1_ps(rowOfQ[n]);
        fromQ[n] = _mm512_set1_ps(kFromQ[n]);
        a[n] = _mm512_set1_ps(warmth.a[n]);
        b[n] = _mm512_set1_ps(warmth.b[n]);
        c[n] = _mm512_set1_ps(warmth.c[n]);
    }
    const __m512 shift = _mm512_set1_ps(tint.shift), qLow = _mm512_set1_ps(-kQLimit), qHigh = _mm512_set1_ps(kQLimit);
    float* const colours[3] = {planes[0], planes[1], planes[2]};
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        Colours16 q = loadColours16(colours, i);
        if constexpr (Tinted) {
            const __m512 Q = fusedWeighted16(q, qRow[0], qRow[1], qRow[2]);
            const __m512 d = _mm512_sub_ps(_mm512_min_ps(_mm512_max_ps(_mm512_add_ps(Q, shift), qLow), qHigh), Q);
            q.r = _mm512_fmadd_ps(fromQ[0], d, q.r);
            q.g = _mm512_fmadd_ps(fromQ[1], d, q.g);
            q.b = _mm512_fmadd_ps(fromQ[2], d, q.b);
        }
        if constexpr (Warmed) {
            q.r = warm16<Warmer>(q.r, a[0], b[0], c[0]);
            q.g = warm16<Warmer>(q.g, a[1], b[1], c[1]);
            q.b = warm16<!Warmer>(q.b, a[2], b[2], c[2]);
        }
        clampColours16(q);
        storeColours16(q, colours, i);
    }
    return i;
}
VELTA_AVX512_CODE_END
#endif

// run(tinted, warmed, warmer) with the three as std::bool_constant, for
// instantiating the planar runs.
template <typename Run>
auto byKind(bool tinted, bool warmed, bool warmer, Run run) {
    using Yes = std::true_type;
    using No = std::false_type;
    if (tinted && warmed) return warmer ? run(Yes{}, Yes{}, Yes{}) : run(Yes{}, Yes{}, No{});
    if (tinted) return run(Yes{}, No{}, No{});
    if (warmed) return warmer ? run(No{}, Yes{}, Yes{}) : run(No{}, Yes{}, No{});
    return run(No{}, No{}, No{});
}

}  // namespace

WhiteBalanceFilter::WhiteBalanceFilter(double temperature, double tint) {
    setTemperature(temperature);
    setTint(tint);
}

void WhiteBalanceFilter::setTemperature(double kelvin) {
    temperature_ = std::clamp(kelvin, 1000.0, 40000.0);
    warmth_ = warmthOf(temperature_);
}

void WhiteBalanceFilter::setTint(double value) {
    tint_ = std::clamp(value, -200.0, 200.0);
    tintWeights_ = tintOf(tint_);
}

void WhiteBalanceFilter::processRow(float* p, int count, int, int, int) const {
    if (tint_ != 0) {
        const Tint k = tintWeights_;
        int i = 0;
#if defined(VELTA_IMAGING_AVX2)
        if (hasAvx2()) i = tintRowAvx2(p, count, k, false);
#endif
        for (; i < count; ++i) {
            float* q = p + 4 * i;
            const float Q = fusedWeighted(kQr, kQg, kQb, q[0], q[1], q[2]);
            const float d = std::clamp(Q + k.shift, -kQLimit, kQLimit) - Q;
            for (int c = 0; c < 3; ++c) q[c] = std::fma(kFromQ[c], d, q[c]);
        }
    }
    if (!warms(temperature_)) return;
    const Warmth w = warmth_;
    int i = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2()) i = warmRowAvx2(p, count, w, false);
#endif
    for (; i < count; ++i)
        for (int c = 0; c < 3; ++c) p[4 * i + c] = warmed(p[4 * i + c], w, c);
}

void WhiteBalanceFilter::processColourPlanes([[maybe_unused]] float* const* planes, [[maybe_unused]] int count) const {
#if defined(VELTA_IMAGING_AVX2)
    const Tint& k = tintWeights_;
    const Warmth& w = warmth_;
    const bool tinted = tint_ != 0, warmed = warms(temperature_);
    int done = 0;
    if (hasAvx512())
        done = byKind(tinted, warmed, w.warmer, [&](auto t, auto d, auto r) {
            return balanceRunAvx512<decltype(t)::value, decltype(d)::value, decltype(r)::value>(planes, count, k, w);
        });
    byKind(tinted, warmed, w.warmer, [&](auto t, auto d, auto r) {
        balanceRunAvx2<decltype(t)::value, decltype(d)::value, decltype(r)::value>(planes, done, count, k, w);
    });
#endif
}

// One of tint and warmth in one go with the clamping; both, or neither,
// in turn.
void WhiteBalanceFilter::processRowClamped(float* p, int count, int y, int width, int height) const {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2() && (tint_ != 0) != warms(temperature_))
        done = tint_ != 0 ? tintRowAvx2(p, count, tintWeights_, true)
                          : warmRowAvx2(p, count, warmth_, true);
#endif
    processRest(*this, p, done, count, y, width, height);
}

}  // namespace imaging
