#pragma once
// The blend formulas of our compositing kernels on vectors of 16-bit lanes
// (B G R A per pixel, premultiplied, 0..255), written once over the vector
// type. Each instruction set's source file supplies the type V with
// V::kPixels (pixels per load of two vectors), V::splat, V::alphaLanes and
// the free functions + - * adds subs shr8 greater select alphaOf load store
// and coverageOf(bytes, V*),
// then takes its rows from vectorRowFor<V>().

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/graphics/BlendMode.h"

namespace graphics::blend {

using RowFn = void (*)(const uint8_t* s, uint8_t* d, int width);

// What one load of source pixels holds: every alpha 255, every byte 0, or else.
enum class Coverage { Opaque, Clear, Mixed };

// round(x / 255) for x up to 255 * 255 (saturates above).
template <class V>
inline V div255(V x) {
    V t = adds(x, V::splat(128));
    return shr8(adds(t, shr8(t)));
}
template <class V>
inline V inv(V a) { return V::splat(255) - a; }
template <class V>
inline V vmax(V a, V b) { return adds(subs(a, b), b); }
template <class V>
inline V vmin(V a, V b) { return subs(a, subs(a, b)); }

// The separable modes with their premultiplied form; alpha lanes come out
// as Sa + Da - Sa Da by the same formula except where noted.
template <class V>
struct Ops {
    static V normal(V s, V d, V sa, V) { return adds(s, div255(d * inv(sa))); }
    static V multiply(V s, V d, V sa, V da) { return div255(adds(adds(s * inv(da), d * inv(sa)), s * d)); }
    static V screen(V s, V d, V, V) { return subs(adds(s, d), div255(s * d)); }
    static V darken(V s, V d, V sa, V da) { return subs(adds(s, d), div255(vmax(s * da, d * sa))); }
    static V lighten(V s, V d, V sa, V da) { return subs(adds(s, d), div255(vmin(s * da, d * sa))); }
    static V difference(V s, V d, V sa, V da) {
        V m = div255(vmin(s * da, d * sa));
        return select(V::alphaLanes(), screen(s, d, sa, da), subs(adds(s, d), adds(m, m)));
    }
    static V exclusion(V s, V d, V sa, V da) {
        V m = div255(s * d);
        return select(V::alphaLanes(), screen(s, d, sa, da), subs(adds(s, d), adds(m, m)));
    }
    // hardLight(S, D) premultiplied: 2SD when 2S <= Sa, else SaDa - 2(Da - D)(Sa - S).
    static V hardLightTerm(V s, V d, V sa, V da, V useUpper) {
        V low = adds(s * d, s * d);
        V p = (da - d) * (sa - s);
        V high = subs(sa * da, adds(p, p));
        return select(useUpper, high, low);
    }
    static V hardLight(V s, V d, V sa, V da) {
        V t = hardLightTerm(s, d, sa, da, greater(s + s, sa));
        return div255(adds(adds(s * inv(da), d * inv(sa)), t));
    }
    static V overlay(V s, V d, V sa, V da) {
        V t = hardLightTerm(s, d, sa, da, greater(d + d, da));
        return div255(adds(adds(s * inv(da), d * inv(sa)), t));
    }
    static V copy(V s, V, V, V) { return s; }
    static V sourceIn(V s, V, V, V da) { return div255(s * da); }
    static V sourceOut(V s, V, V, V da) { return div255(s * inv(da)); }
    static V sourceAtop(V s, V d, V sa, V da) { return div255(adds(s * da, d * inv(sa))); }
    static V destinationOver(V s, V d, V, V da) { return adds(d, div255(s * inv(da))); }
    static V destinationIn(V, V d, V sa, V) { return div255(d * sa); }
    static V destinationOut(V, V d, V sa, V) { return div255(d * inv(sa)); }
    static V destinationAtop(V s, V d, V sa, V da) { return div255(adds(s * inv(da), d * sa)); }
    static V exclusiveOr(V s, V d, V sa, V da) { return div255(adds(s * inv(da), d * inv(sa))); }
};

template <class V, V (*Op)(V, V, V, V)>
inline void vectorPixels(const uint8_t* s, uint8_t* d) {
    V slo, shi, dlo, dhi;
    load(s, slo, shi);
    load(d, dlo, dhi);
    store(d, Op(slo, dlo, alphaOf(slo), alphaOf(dlo)), Op(shi, dhi, alphaOf(shi), alphaOf(dhi)));
}

template <class V, V (*Op)(V, V, V, V)>
void vectorRow(const uint8_t* __restrict s, uint8_t* __restrict d, int width) {
    constexpr int n = V::kPixels;
    int x = 0;
    for (; x + n <= width; x += n) vectorPixels<V, Op>(s + 4 * x, d + 4 * x);
    if (x < width) {  // the last few pixels, through a buffer of a whole load
        uint8_t sb[4 * n] = {}, db[4 * n] = {};
        const size_t bytes = static_cast<size_t>(width - x) * 4;
        std::memcpy(sb, s + 4 * x, bytes);
        std::memcpy(db, d + 4 * x, bytes);
        vectorPixels<V, Op>(sb, db);
        std::memcpy(d + 4 * x, db, bytes);
    }
}

// Source-over, with whole loads of opaque source pixels copied and wholly
// clear ones skipped (pictures are mostly one or the other).
template <class V>
void normalRow(const uint8_t* __restrict s, uint8_t* __restrict d, int width) {
    constexpr int n = V::kPixels;
    int x = 0;
    for (; x + n <= width; x += n) {
        switch (coverageOf(s + 4 * x, static_cast<V*>(nullptr))) {
            case Coverage::Opaque: std::memcpy(d + 4 * x, s + 4 * x, 4 * n); break;
            case Coverage::Clear: break;
            case Coverage::Mixed: vectorPixels<V, Ops<V>::normal>(s + 4 * x, d + 4 * x); break;
        }
    }
    if (x < width) vectorRow<V, Ops<V>::normal>(s + 4 * x, d + 4 * x, width - x);
}

// Every byte of a row times alpha / 255, rounded as PixelMath's mul255 (a
// source faded before it is composited).
using ScaleFn = void (*)(const uint8_t* s, uint8_t* out, int width, uint32_t alpha);
template <class V>
void scaledRow(const uint8_t* __restrict s, uint8_t* __restrict out, int width, uint32_t alpha) {
    constexpr int n = V::kPixels;
    const V a = V::splat(static_cast<int>(alpha));
    int x = 0;
    for (; x + n <= width; x += n) {
        V lo, hi;
        load(s + 4 * x, lo, hi);
        store(out + 4 * x, div255(lo * a), div255(hi * a));
    }
    for (int i = 4 * x; i < 4 * width; ++i) {
        const uint32_t t = s[i] * alpha + 128;
        out[i] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
    }
}

// The vector row for `mode`, nullptr for the modes these formulas do not cover.
template <class V>
RowFn vectorRowFor(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal: return normalRow<V>;
        case BlendMode::Multiply: return vectorRow<V, Ops<V>::multiply>;
        case BlendMode::Screen: return vectorRow<V, Ops<V>::screen>;
        case BlendMode::Overlay: return vectorRow<V, Ops<V>::overlay>;
        case BlendMode::Darken: return vectorRow<V, Ops<V>::darken>;
        case BlendMode::Lighten: return vectorRow<V, Ops<V>::lighten>;
        case BlendMode::HardLight: return vectorRow<V, Ops<V>::hardLight>;
        case BlendMode::Difference: return vectorRow<V, Ops<V>::difference>;
        case BlendMode::Exclusion: return vectorRow<V, Ops<V>::exclusion>;
        case BlendMode::SourceIn: return vectorRow<V, Ops<V>::sourceIn>;
        case BlendMode::SourceOut: return vectorRow<V, Ops<V>::sourceOut>;
        case BlendMode::SourceAtop: return vectorRow<V, Ops<V>::sourceAtop>;
        case BlendMode::DestinationOver: return vectorRow<V, Ops<V>::destinationOver>;
        case BlendMode::DestinationIn: return vectorRow<V, Ops<V>::destinationIn>;
        case BlendMode::DestinationOut: return vectorRow<V, Ops<V>::destinationOut>;
        case BlendMode::DestinationAtop: return vectorRow<V, Ops<V>::destinationAtop>;
        case BlendMode::XOR: return vectorRow<V, Ops<V>::exclusiveOr>;
        default: return nullptr;
    }
}

// The same rows built for AVX2; nullptr when the processor lacks it or the
// mode has none.
RowFn avx2RowFor(BlendMode mode);
ScaleFn avx2ScaledRow();

}  // namespace graphics::blend
