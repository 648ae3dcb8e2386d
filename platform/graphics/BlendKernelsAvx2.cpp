// The vector blend rows built for AVX2: four pixels per vector, chosen at
// run time when the processor has it.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/graphics/BlendMode.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>

// Every function from here on, the shared formulas of BlendOps.h included,
// is compiled for AVX2 through the target attribute. Clang takes it from its
// attribute pragma (it ignores GCC's target pragma); GCC from its own.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "platform/graphics/BlendOps.h"

namespace graphics::blend {
namespace {

// Sixteen 16-bit lanes: four pixels, channels B G R A each.
struct V {
    __m256i v;
    static constexpr int kPixels = 8;
    static V splat(int x) { return {_mm256_set1_epi16(static_cast<short>(x))}; }
    static V alphaLanes() {
        return {_mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0)};
    }
};
inline V operator+(V a, V b) { return {_mm256_add_epi16(a.v, b.v)}; }
inline V operator-(V a, V b) { return {_mm256_sub_epi16(a.v, b.v)}; }
inline V operator*(V a, V b) { return {_mm256_mullo_epi16(a.v, b.v)}; }
inline V adds(V a, V b) { return {_mm256_adds_epu16(a.v, b.v)}; }
inline V subs(V a, V b) { return {_mm256_subs_epu16(a.v, b.v)}; }
inline V shr8(V a) { return {_mm256_srli_epi16(a.v, 8)}; }
inline V greater(V a, V b) { return {_mm256_cmpgt_epi16(a.v, b.v)}; }
inline V select(V mask, V yes, V no) { return {_mm256_blendv_epi8(no.v, yes.v, mask.v)}; }
inline V alphaOf(V a) { return {_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a.v, 0xff), 0xff)}; }
// Eight pixels to two vectors and back; unpacking and packing both work
// within 128-bit halves, so the pixel order comes back as it was.
inline void load(const uint8_t* p, V& lo, V& hi) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), zero = _mm256_setzero_si256();
    lo = {_mm256_unpacklo_epi8(x, zero)};
    hi = {_mm256_unpackhi_epi8(x, zero)};
}
inline void store(uint8_t* p, V lo, V hi) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_packus_epi16(lo.v, hi.v));
}

inline Coverage coverageOf(const uint8_t* p, V*) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const unsigned opaque = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(-1))));
    if ((opaque & 0x88888888u) == 0x88888888u) return Coverage::Opaque;
    if (_mm256_testz_si256(x, x)) return Coverage::Clear;
    return Coverage::Mixed;
}

}  // namespace

RowFn avx2RowFor(BlendMode mode) { return vectorRowFor<V>(mode); }
ScaleFn avx2ScaledRow() { return scaledRow<V>; }

}  // namespace graphics::blend

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else
#include "platform/graphics/BlendOps.h"

namespace graphics::blend {
RowFn avx2RowFor(BlendMode) { return nullptr; }
ScaleFn avx2ScaledRow() { return nullptr; }
}  // namespace graphics::blend
#endif
