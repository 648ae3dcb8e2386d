// The vertical box pass of Blur built for AVX2: eight columns per vector
// instead of four, chosen at run time when the processor has it.

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)

// The shared pass is compiled for AVX2 through the target attribute (the
// standard headers above stay built for the baseline).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "platform/graphics/BlurColumns.h"

namespace graphics::blurkernel {
namespace {
struct Avx2 {};
void avx2Columns(const uint8_t* src, uint8_t* dst, int height, int stride, int b0, int b1, int r, bool extend) {
    boxColumns<Avx2>(src, dst, height, stride, b0, b1, r, extend);
}
}  // namespace

ColumnPass avx2ColumnPass() { return avx2Columns; }
}  // namespace graphics::blurkernel

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else
#include "platform/graphics/BlurColumns.h"

namespace graphics::blurkernel {
ColumnPass avx2ColumnPass() { return nullptr; }
}  // namespace graphics::blurkernel
#endif
