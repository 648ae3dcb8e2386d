#include "platform/imaging/BlendFilter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include <utility>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {
namespace {

float lum(const float* c) { return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]; }

void setLum(const float* c, float l, float* out) {
    float d = l - lum(c);
    for (int k = 0; k < 3; ++k) out[k] = c[k] + d;
    float L = lum(out);
    float n = std::min({out[0], out[1], out[2]}), x = std::max({out[0], out[1], out[2]});
    for (int k = 0; k < 3; ++k) {
        if (n < 0.f && L - n != 0.f) out[k] = L + (out[k] - L) * L / (L - n);
        if (x > 1.f && x - L != 0.f) out[k] = L + (out[k] - L) * (1.f - L) / (x - L);
    }
}

void setSat(const float* c, float s, float* out) {
    float n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (int k = 0; k < 3; ++k) out[k] = x > n ? (c[k] - n) * s / (x - n) : 0.f;
}

float hardLight(float b, float s) { return s <= 0.5f ? b * 2.f * s : b + (2.f * s - 1.f) - b * (2.f * s - 1.f); }

template <BlendMode mode>
inline float separable(float b, float s) {
    switch (mode) {
    case BlendMode::Darken: return std::min(b, s);
    case BlendMode::Multiply: return b * s;
    case BlendMode::ColorBurn:
        if (b >= 1.f) return 1.f;
        if (s <= 0.f) return 0.f;
        return 1.f - std::min(1.f, (1.f - b) / s);
    case BlendMode::Lighten: return std::max(b, s);
    case BlendMode::Screen: return b + s - b * s;
    case BlendMode::ColorDodge:
        if (b <= 0.f) return 0.f;
        if (s >= 1.f) return 1.f;
        return std::min(1.f, b / (1.f - s));
    case BlendMode::Overlay: return hardLight(s, b);
    case BlendMode::SoftLight: {
        if (s <= 0.5f) return b - (1.f - 2.f * s) * b * (1.f - b);
        float d = b <= 0.25f ? ((16.f * b - 12.f) * b + 4.f) * b : std::sqrt(b);
        return b + (2.f * s - 1.f) * (d - b);
    }
    case BlendMode::HardLight: return hardLight(b, s);
    case BlendMode::Difference: return std::fabs(b - s);
    case BlendMode::Exclusion: return b + s - 2.f * b * s;
    default: return s;
    }
}

}  // namespace

BlendFilter::BlendFilter(BlendMode mode, double mix) : Filter(2), mode_(mode) { setMix(mix); }

void BlendFilter::setMix(double value) { mix_ = std::clamp(value, 0.0, 1.0); }

namespace {

template <BlendMode mode>
inline void blendOne(float mixAmount, const float* b, const float* s, float* out) {
    if constexpr (mode == BlendMode::Dissolve) {
        float pb[4] = {b[0] * b[3], b[1] * b[3], b[2] * b[3], b[3]};
        float ps[4] = {s[0] * s[3], s[1] * s[3], s[2] * s[3], s[3]};
        float a = imaging::mix(pb[3], ps[3], mixAmount);
        out[3] = a;
        for (int k = 0; k < 3; ++k) out[k] = a > 0.f ? imaging::mix(pb[k], ps[k], mixAmount) / a : 0.f;
        return;
    }
    float B[3];
    float cb[3] = {clamp01(b[0]), clamp01(b[1]), clamp01(b[2])};
    float cs[3] = {clamp01(s[0]), clamp01(s[1]), clamp01(s[2])};
    if constexpr (mode == BlendMode::Hue || mode == BlendMode::Saturation) {
        float t[3];
        const float* shaped = mode == BlendMode::Hue ? cs : cb;
        const float* satFrom = mode == BlendMode::Hue ? cb : cs;
        setSat(shaped, std::max({satFrom[0], satFrom[1], satFrom[2]}) - std::min({satFrom[0], satFrom[1], satFrom[2]}), t);
        setLum(t, lum(cb), B);
    } else if constexpr (mode == BlendMode::Luminosity) {
        setLum(cb, lum(cs), B);
    } else {
        for (int k = 0; k < 3; ++k) B[k] = separable<mode>(cb[k], cs[k]);
    }
    float ab = b[3], as = s[3];
    float ao = as + ab * (1.f - as);
    out[3] = ao;
    for (int k = 0; k < 3; ++k) {
        float co = as * (1.f - ab) * cs[k] + ab * (1.f - as) * cb[k] + as * ab * B[k];
        out[k] = ao > 0.f ? co / ao : 0.f;
    }
}

#if defined(__SSE2__)
// Overlay over four pixels at a time, one channel per register: the same
// operations in the same order as blendOne<Overlay>, so results are
// identical. Returns how many pixels it did (a multiple of four).
int overlayRowVector(const float* b, const float* s, float* out, int count) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f), two = _mm_set1_ps(2.f), half = _mm_set1_ps(0.5f);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        __m128 b0 = _mm_loadu_ps(b + 4 * x), b1 = _mm_loadu_ps(b + 4 * x + 4), b2 = _mm_loadu_ps(b + 4 * x + 8),
               b3 = _mm_loadu_ps(b + 4 * x + 12);
        __m128 s0 = _mm_loadu_ps(s + 4 * x), s1 = _mm_loadu_ps(s + 4 * x + 4), s2 = _mm_loadu_ps(s + 4 * x + 8),
               s3 = _mm_loadu_ps(s + 4 * x + 12);
        _MM_TRANSPOSE4_PS(b0, b1, b2, b3);  // now b0..b3: r, g, b, a of four pixels
        _MM_TRANSPOSE4_PS(s0, s1, s2, s3);
        const __m128 ab = b3, as = s3;
        const __m128 ao = _mm_add_ps(as, _mm_mul_ps(ab, _mm_sub_ps(one, as)));
        const __m128 wSource = _mm_mul_ps(as, _mm_sub_ps(one, ab));
        const __m128 wBackdrop = _mm_mul_ps(ab, _mm_sub_ps(one, as));
        const __m128 wBoth = _mm_mul_ps(as, ab);
        const __m128 opaque = _mm_cmpgt_ps(ao, zero);
        auto channel = [&](__m128 bc, __m128 sc) {
            const __m128 cb = _mm_min_ps(_mm_max_ps(bc, zero), one), cs = _mm_min_ps(_mm_max_ps(sc, zero), one);
            // HardLight(cs, cb): cb <= 0.5 ? cs 2 cb : cs + (2 cb - 1) - cs (2 cb - 1).
            const __m128 t = _mm_sub_ps(_mm_mul_ps(two, cb), one);
            const __m128 low = _mm_mul_ps(_mm_mul_ps(cs, two), cb);
            const __m128 high = _mm_sub_ps(_mm_add_ps(cs, t), _mm_mul_ps(cs, t));
            const __m128 lowMask = _mm_cmple_ps(cb, half);
            const __m128 B = _mm_or_ps(_mm_and_ps(lowMask, low), _mm_andnot_ps(lowMask, high));
            const __m128 co =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(wSource, cs), _mm_mul_ps(wBackdrop, cb)), _mm_mul_ps(wBoth, B));
            return _mm_and_ps(opaque, _mm_div_ps(co, ao));
        };
        __m128 r = channel(b0, s0), g = channel(b1, s1), bl = channel(b2, s2), a = ao;
        _MM_TRANSPOSE4_PS(r, g, bl, a);
        _mm_storeu_ps(out + 4 * x, r);
        _mm_storeu_ps(out + 4 * x + 4, g);
        _mm_storeu_ps(out + 4 * x + 8, bl);
        _mm_storeu_ps(out + 4 * x + 12, a);
    }
    return x;
}
#endif

// One row with the mode fixed at compile time.
template <BlendMode mode>
void blendRow(float mixAmount, const float* b, const float* s, float* out, int count) {
    int x = 0;
#if defined(__SSE2__)
    if constexpr (mode == BlendMode::Overlay) x = overlayRowVector(b, s, out, count);
#endif
    for (; x < count; ++x) blendOne<mode>(mixAmount, b + 4 * x, s + 4 * x, out + 4 * x);
}

using RowBlend = void (*)(float, const float*, const float*, float*, int);

template <size_t... I>
constexpr std::array<RowBlend, sizeof...(I)> rowBlends(std::index_sequence<I...>) {
    return {&blendRow<static_cast<BlendMode>(I)>...};
}

// Indexed by BlendMode.
constexpr auto kRowBlends = rowBlends(std::make_index_sequence<static_cast<size_t>(BlendMode::Luminosity) + 1>());

constexpr bool isSeparable(BlendMode mode) { return mode >= BlendMode::Darken && mode <= BlendMode::Exclusion; }

// Separable modes whose result moves at most twice as fast as the
// backdrop: a backdrop rounded to levels first lands within a level of
// the float pass. (Burn, dodge and soft light are steep near the ends.)
constexpr bool isGentle(BlendMode mode) {
    return isSeparable(mode) && mode != BlendMode::ColorBurn && mode != BlendMode::ColorDodge &&
           mode != BlendMode::SoftLight;
}

// Red, green and blue tables of a separable blend over opaque pictures:
// channel k's level is table[k][256 b + s] for backdrop level b and
// source level s. Filled by the float kernel itself, from backdrop pixels
// given as floats (rgba, 4 floats for each of the 256 levels).
void fillLevels(RowBlend blend, const float* backdropOfLevel, uint8_t* const table[3]) {
    uint32_t ramp[256], words[256];
    for (uint32_t v = 0; v < 256; ++v) ramp[v] = 0xff000000u | v << 16 | v << 8 | v;
    std::vector<float> backdrop(4 * 256), source(4 * 256);
    unpackRow(ramp, source.data(), 256);
    for (size_t b = 0; b < 256; ++b) {
        for (size_t s = 0; s < 256; ++s) std::copy_n(backdropOfLevel + 4 * b, 4, &backdrop[4 * s]);
        blend(0.f, backdrop.data(), source.data(), backdrop.data(), 256);
        packRow(backdrop.data(), words, 256);
        for (size_t s = 0; s < 256; ++s)
            for (int k = 0; k < 3; ++k) table[k][256 * b + s] = static_cast<uint8_t>(words[s] >> (16 - 8 * k));
    }
}

// The tables of a mode over plain levels (the same for every channel),
// made once.
const uint8_t* plainLevels(BlendMode mode) {
    constexpr size_t kModes = static_cast<size_t>(BlendMode::Luminosity) + 1;
    static std::array<std::once_flag, kModes> made;
    static std::array<std::unique_ptr<uint8_t[]>, kModes> tables;
    if (!isSeparable(mode)) return nullptr;
    const size_t index = static_cast<size_t>(mode);
    std::call_once(made[index], [&] {
        uint32_t ramp[256];
        for (uint32_t v = 0; v < 256; ++v) ramp[v] = 0xff000000u | v << 16 | v << 8 | v;
        std::vector<float> grey(4 * 256);
        unpackRow(ramp, grey.data(), 256);
        auto table = std::make_unique<uint8_t[]>(3 * 256 * 256);
        uint8_t* parts[3] = {table.get(), table.get() + 65536, table.get() + 2 * 65536};
        fillLevels(kRowBlends[index], grey.data(), parts);
        tables[index] = std::move(table);
    });
    return tables[index].get();
}

bool opaqueRow(const uint32_t* words, int count) {
    uint32_t all = 0xffffffffu;
    for (int x = 0; x < count; ++x) all &= words[x];
    return all >= 0xff000000u;
}

// One row of words through the tables: opaque pairs by level, other
// pixels through the float kernel (right only where `b` holds the
// backdrop's final levels).
void blendWords(const uint8_t* const table[3], RowBlend blend, float mixAmount, const uint32_t* b, const uint32_t* s,
                uint32_t* out, int count) {
    for (int x = 0; x < count; ++x) {
        const uint32_t pb = b[x], ps = s[x];
        if ((pb & ps) >= 0xff000000u) {
            out[x] = 0xff000000u | uint32_t{table[0][(pb >> 8 & 0xff00) | (ps >> 16 & 0xff)]} << 16 |
                     uint32_t{table[1][(pb & 0xff00) | (ps >> 8 & 0xff)]} << 8 | table[2][(pb << 8 & 0xff00) | (ps & 0xff)];
            continue;
        }
        float fb[4], fs[4];
        unpackRow(&pb, fb, 1);
        unpackRow(&ps, fs, 1);
        blend(mixAmount, fb, fs, fb, 1);
        packRow(fb, out + x, 1);
    }
}

// How a render reads its levels. Separable modes over opaque rows work in
// levels through tables. Channel-wise kernels pending on the backdrop go
// into the tables (worth it on a big picture), so the levels are the float
// pass's exactly; other kernels are applied and rounded first, which only
// gentle modes allow (within a level). Anything else stays in floats.
struct LevelPlan {
    enum Path { Floats, Rounded, Curved } path = Floats;
    const uint8_t* table[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<uint8_t[]> curved;

    static LevelPlan of(BlendMode mode, RowBlend blend, const RowReader& backdrop, int64_t pixels) {
        LevelPlan plan;
        if (!isSeparable(mode)) return plan;
        if (backdrop.levels() && pixels >= (int64_t{1} << 18)) {
            plan.path = Curved;
            plan.curved = std::make_unique<uint8_t[]>(3 * 65536);
            uint8_t* parts[3] = {plan.curved.get(), plan.curved.get() + 65536, plan.curved.get() + 2 * 65536};
            fillLevels(blend, backdrop.levels()->rgba, parts);
            for (int k = 0; k < 3; ++k) plan.table[k] = parts[k];
        } else if (!backdrop.hasKernels() || isGentle(mode)) {
            // Without kernels the backdrop's words are its levels: exact.
            plan.path = Rounded;
            const uint8_t* plain = plainLevels(mode);
            for (int k = 0; k < 3; ++k) plan.table[k] = plain + 65536 * k;
        }
        return plan;
    }
};

}  // namespace

void BlendFilter::blendPixel(BlendMode mode, float mixAmount, const float* b, const float* s, float* out) {
    kRowBlends[static_cast<size_t>(mode)](mixAmount, b, s, out, 1);
}

graphics::ImagePtr BlendFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& base = inputs[0];
    const auto& over = inputs[1];
    auto out = outputLike(*base, reuse);
    if (!out) return nullptr;
    const int w = base->pixelWidth();
    const RowBlend blend = kRowBlends[static_cast<size_t>(mode_)];
    const float m = static_cast<float>(mix_);
    const RowReader baseRows = inputRows(base);
    const int h = base->pixelHeight();
    const LevelPlan plan = LevelPlan::of(mode_, blend, baseRows, static_cast<int64_t>(w) * h);
    parallelRows(h, [&](int y0, int y1) {
        std::vector<float> rb(static_cast<size_t>(w) * 4), rs(static_cast<size_t>(w) * 4);
        std::vector<uint32_t> words(static_cast<size_t>(w));
        for (int y = y0; y < y1; ++y) {
            const uint32_t* source = over->row(y);
            if (plan.path == LevelPlan::Rounded) {
                baseRows.readWords(y, words.data(), rb);
                blendWords(plan.table, blend, m, words.data(), source, out->row(y), w);
                continue;
            }
            if (plan.path == LevelPlan::Curved && opaqueRow(base->row(y), w) && opaqueRow(source, w)) {
                blendWords(plan.table, blend, m, base->row(y), source, out->row(y), w);
                continue;
            }
            baseRows.read(y, rb.data());
            unpackRow(source, rs.data(), w);
            blend(m, rb.data(), rs.data(), rb.data(), w);
            packRow(rb.data(), out->row(y), w);
        }
    });
    out->markDirty();
    return out;
}


}  // namespace imaging
