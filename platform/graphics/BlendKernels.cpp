#include "platform/graphics/BlendKernels.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/graphics/ParallelRows.h"

namespace graphics {

namespace {

// Per byte, with e = max(0, Sa + Da - 1) the alpha that overflows:
//   R = S + D - e, floored at 0 = sat(sat(S - sat(e - D)) + sat(D - e))
// (sat: saturating byte arithmetic). The same holds for alpha itself,
// where it gives min(1, Sa + Da), so all four bytes are treated alike.
inline uint8_t subs(int a, int b) { return static_cast<uint8_t>(std::max(0, a - b)); }
inline uint8_t adds(int a, int b) { return static_cast<uint8_t>(std::min(255, a + b)); }

void plusDarkerRow(const uint8_t* __restrict s, uint8_t* __restrict d, int width) {
    int x = 0;
#ifdef __SSE2__
    const __m128i ones = _mm_set1_epi8(static_cast<char>(0xff));
    auto spreadAlpha = [](__m128i v) {
        __m128i a = _mm_srli_epi32(v, 24);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
        return _mm_or_si128(a, _mm_slli_epi32(a, 16));
    };
    for (; x + 4 <= width; x += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
        __m128i e = _mm_subs_epu8(spreadAlpha(sv), _mm_xor_si128(spreadAlpha(dv), ones));
        __m128i r = _mm_adds_epu8(_mm_subs_epu8(sv, _mm_subs_epu8(e, dv)), _mm_subs_epu8(dv, e));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), r);
    }
#endif
    for (; x < width; ++x) {
        const uint8_t* sp = s + 4 * x;
        uint8_t* dp = d + 4 * x;
        const int e = subs(sp[3], 255 - dp[3]);
        for (int c = 0; c < 4; ++c) dp[c] = adds(subs(sp[c], subs(e, dp[c])), subs(dp[c], e));
    }
}

}  // namespace

void compositePlusDarker(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int width, int height) {
    if (!src || !dst || width <= 0 || height <= 0) return;
    parallelBands(height, width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) plusDarkerRow(src + y * srcStride, dst + y * dstStride, width);
    });
}

}  // namespace graphics
