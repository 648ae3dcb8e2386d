#include "kit/MaskMorphology.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/graphics/BandPool.h"
#include "platform/graphics/ParallelRows.h"
#include "platform/graphics/PixelBufferPool.h"

namespace velta {

namespace {

bool cellBelongs(int type, long long i, long long j, long long s) {
    switch (type) {
        case MaskMorphology::Cross: return i == 0 || j == 0;
        case MaskMorphology::Diamond: return std::llabs(i) + std::llabs(j) <= s;
        case MaskMorphology::Disc: return i * i + j * j <= s * s;
        default: return true;  // the square, and any type number it does not know
    }
}

// The half width of row i of an element (-1: no cell), from its shape.
int halfWidth(int type, long long i, long long s) {
    switch (type) {
        case MaskMorphology::Cross: return static_cast<int>(i == 0 ? s : 0);
        case MaskMorphology::Diamond: return static_cast<int>(s - std::llabs(i));
        case MaskMorphology::Disc: {
            long long j = static_cast<long long>(std::sqrt(static_cast<double>(s * s - i * i)));
            while (j > 0 && i * i + j * j > s * s) --j;
            while (i * i + (j + 1) * (j + 1) <= s * s) ++j;
            return static_cast<int>(j);
        }
        default: return static_cast<int>(s);
    }
}

// An element as its rows: row i holds the cells -half..half (half -1: none).
struct Plan {
    int radius = 0;
    struct Row {
        int offset, half;
    };
    std::vector<Row> rows;
    int maxHalf = -1;
    // extent[r]: the farthest row offset whose run is at least r wide.
    std::vector<int> extent;
};

void finishPlan(Plan& plan) {
    for (const auto& row : plan.rows) plan.maxHalf = std::max(plan.maxHalf, row.half);
    plan.extent.assign(static_cast<size_t>(std::max(plan.maxHalf, 0)) + 1, 0);
    for (const auto& row : plan.rows)
        for (int r = 0; r <= row.half; ++r) plan.extent[r] = std::max(plan.extent[r], std::abs(row.offset));
}

Plan planForType(int type, int s) {
    Plan plan;
    plan.radius = s;
    for (int i = -s; i <= s; ++i) plan.rows.push_back({i, halfWidth(type, i, s)});
    finishPlan(plan);
    return plan;
}

bool makePlan(const std::vector<uint8_t>& element, int s, Plan& plan) {
    const int side = 2 * s + 1;
    if (s < 0 || element.size() != static_cast<size_t>(side) * side) return false;
    plan.radius = s;
    for (int i = -s; i <= s; ++i) {
        const uint8_t* row = &element[static_cast<size_t>(i + s) * side];
        int count = 0;
        for (int k = 0; k < side; ++k) count += row[k] != 0;
        if (count == 0) continue;
        const int half = (count - 1) / 2;
        // The cells must be the run -half..half.
        for (int k = 0; k < side; ++k)
            if ((row[k] != 0) != (std::abs(k - s) <= half && count % 2 == 1)) return false;
        plan.rows.push_back({i, half});
    }
    finishPlan(plan);
    return true;
}

// Row kernels. Their bodies are written once (inline templates below) and
// compiled twice: for the baseline and, on x86-64, for AVX2 (twice the
// bytes an instruction). The set is chosen once, from what the processor
// has. Each wrapper is a function of its own so that its __restrict
// pointers hold inside the loops: inlined into the band loop, they were
// lost and the compiler left the loops unvectorised.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELTA_MASK_AVX2 1
#endif

#if defined(__GNUC__) || defined(__clang__)
#define VELTA_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define VELTA_ALWAYS_INLINE inline
#endif

VELTA_ALWAYS_INLINE uint8_t larger(uint8_t a, uint8_t b) { return a > b ? a : b; }
VELTA_ALWAYS_INLINE uint8_t smaller(uint8_t a, uint8_t b) { return a < b ? a : b; }

template <bool Grow>
VELTA_ALWAYS_INLINE uint8_t pickOf(uint8_t a, uint8_t b) {
    return Grow ? larger(a, b) : smaller(a, b);
}

// The loops work on blocks of bytes as the compiler's vector types (16
// bytes for the baseline, 32 for AVX2), then byte by byte for the rest:
// the compilers did not vectorise the plain loops reliably (clang kept the
// three-tap loop scalar). Vector values pass by reference only: a 32-byte
// vector passed by value has another calling convention without AVX.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint8_t Bytes32 __attribute__((vector_size(32)));

// a = pick(a, b), for bytes and for blocks of bytes alike.
template <bool Grow, class T>
VELTA_ALWAYS_INLINE void pickInPlace(T& a, const T& b) {
    if constexpr (Grow) a = a > b ? a : b;
    else a = a < b ? a : b;
}

// out = pick(out, in)
template <bool Grow, class V>
VELTA_ALWAYS_INLINE void pickIntoBody(uint8_t* __restrict out, const uint8_t* __restrict in, int n) {
    constexpr int L = sizeof(V);
    int k = 0;
    for (; k + L <= n; k += L) {
        V a, b;
        std::memcpy(&a, out + k, L);
        std::memcpy(&b, in + k, L);
        pickInPlace<Grow>(a, b);
        std::memcpy(out + k, &a, L);
    }
    for (; k < n; ++k) pickInPlace<Grow>(out[k], in[k]);
}

// out = pick(a, b)
template <bool Grow, class V>
VELTA_ALWAYS_INLINE void pickPairBody(uint8_t* __restrict out, const uint8_t* __restrict a,
                                      const uint8_t* __restrict b, int n) {
    constexpr int L = sizeof(V);
    int k = 0;
    for (; k + L <= n; k += L) {
        V u, v;
        std::memcpy(&u, a + k, L);
        std::memcpy(&v, b + k, L);
        pickInPlace<Grow>(u, v);
        std::memcpy(out + k, &u, L);
    }
    for (; k < n; ++k) out[k] = pickOf<Grow>(a[k], b[k]);
}

// The run of half width r about every pixel (cells outside the row left
// out) from the run of half width r - 1 in `in` (for r = 1, the row itself):
//   r = 1:  v[x] = pick(in[x - 1], in[x], in[x + 1])
//   r >= 2: v[x] = pick(in[x - 1], in[x + 1])   (the two runs cover x - r .. x + r)
// out[x] = v[x], or pick(out[x], v[x]) with Into. `left` becomes v.
template <bool Grow, bool Into, bool First, class T>
VELTA_ALWAYS_INLINE void widened(T& out, T& left, const T& centre, const T& right) {
    if (First) pickInPlace<Grow>(left, centre);
    pickInPlace<Grow>(left, right);
    if (Into) pickInPlace<Grow>(out, left);
    else out = left;
}

template <bool Grow, bool Into, bool First, class V>
VELTA_ALWAYS_INLINE void widenBody(uint8_t* __restrict out, const uint8_t* __restrict in, int n) {
    constexpr int L = sizeof(V);
    int x = 1;
    for (; x + L <= n - 1; x += L) {
        V o, left, centre, right;
        std::memcpy(&o, out + x, L);
        std::memcpy(&left, in + x - 1, L);
        std::memcpy(&centre, in + x, L);
        std::memcpy(&right, in + x + 1, L);
        widened<Grow, Into, First>(o, left, centre, right);
        std::memcpy(out + x, &o, L);
    }
    auto one = [&](int at, uint8_t left, uint8_t centre, uint8_t right) {
        widened<Grow, Into, First>(out[at], left, centre, right);
    };
    for (; x < n - 1; ++x) one(x, in[x - 1], in[x], in[x + 1]);
    // The row's ends, whose outer neighbour is outside the mask.
    if (n > 0) one(0, in[0], in[0], in[n > 1 ? 1 : 0]);
    if (n > 1) one(n - 1, in[n - 2], in[n - 1], in[n - 1]);
}

template <bool Into, bool First, class V>
VELTA_ALWAYS_INLINE void widenChoose(uint8_t* __restrict out, const uint8_t* __restrict in, int n, bool grow) {
    if (grow) widenBody<true, Into, First, V>(out, in, n);
    else widenBody<false, Into, First, V>(out, in, n);
}

struct RowKernels {
    const char* name;
    void (*pickInto)(uint8_t* __restrict, const uint8_t* __restrict, int, bool);
    void (*pickPair)(uint8_t* __restrict, const uint8_t* __restrict, const uint8_t* __restrict, int, bool);
    // Into: out[x] = pick(out[x], v[x]); First: the run of half width 1.
    void (*widen)(uint8_t* __restrict, const uint8_t* __restrict, int, bool grow, bool into, bool first);
};

#define VELTA_MASK_ROW_KERNELS(ATTR, SUFFIX, V)                                                                 \
    ATTR void pickInto##SUFFIX(uint8_t* __restrict out, const uint8_t* __restrict in, int n, bool grow) {        \
        if (grow) pickIntoBody<true, V>(out, in, n);                                                                \
        else pickIntoBody<false, V>(out, in, n);                                                                  \
    }                                                                                                            \
    ATTR void pickPair##SUFFIX(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b, \
                               int n, bool grow) {                                                               \
        if (grow) pickPairBody<true, V>(out, a, b, n);                                                            \
        else pickPairBody<false, V>(out, a, b, n);                                                                \
    }                                                                                                            \
    ATTR void widen##SUFFIX(uint8_t* __restrict out, const uint8_t* __restrict in, int n, bool grow, bool into,  \
                            bool first) {                                                                        \
        if (into && first) widenChoose<true, true, V>(out, in, n, grow);                                            \
        else if (into) widenChoose<true, false, V>(out, in, n, grow);                                               \
        else if (first) widenChoose<false, true, V>(out, in, n, grow);                                              \
        else widenChoose<false, false, V>(out, in, n, grow);                                                        \
    }

VELTA_MASK_ROW_KERNELS(, Baseline, Bytes16)
#ifdef VELTA_MASK_AVX2
VELTA_MASK_ROW_KERNELS(__attribute__((target("avx2"))), Avx2, Bytes32)
#endif

const RowKernels& rowKernels() {
    static const RowKernels chosen = [] {
#ifdef VELTA_MASK_AVX2
        if (__builtin_cpu_supports("avx2")) return RowKernels{"avx2", pickIntoAvx2, pickPairAvx2, widenAvx2};
#endif
        return RowKernels{"baseline", pickIntoBaseline, pickPairBaseline, widenBaseline};
    }();
    return chosen;
}

// Scratch rows kept by each thread from call to call: fresh buffers for
// every band of every pass would cost more in page faults than the passes.
// 0 and 1: rows of run widths; 2 and 3: a band's own rows across passes.
std::vector<uint8_t>& scratch(int which) {
    thread_local std::vector<uint8_t> buffers[4];
    return buffers[which];
}

uint8_t* scratchRows(int which, size_t bytes) {
    std::vector<uint8_t>& buffer = scratch(which);
    if (buffer.size() < bytes) buffer.resize(bytes);
    return buffer.data();
}

// One pass from `src` to `dst`, which hold the mask's rows from srcFirst
// and dstFirst on.
struct Pass {
    const uint8_t* src;
    uint8_t* dst;
    int width, height;
    const Plan* plan;
    bool grow;
    uint8_t pad;
    int srcFirst = 0, dstFirst = 0;
};

// Output rows y0 .. y1 - 1 of one pass.
void runBand(const Pass& pass, int y0, int y1) {
    const Plan& plan = *pass.plan;
    const RowKernels& kernels = rowKernels();
    const int W = pass.width, H = pass.height;
    const size_t w = static_cast<size_t>(W);
    auto srcRow = [&](int y) { return pass.src + static_cast<size_t>(y - pass.srcFirst) * w; };
    auto dstRow = [&](int y) { return pass.dst + static_cast<size_t>(y - pass.dstFirst) * w; };
    // Only the centre row is wider than one cell, by one each side (the
    // cross and the diamond of radius 1): it is widened straight into the output.
    const bool fuseCentre = plan.maxHalf == 1 && plan.extent[1] == 0;

    const int e1 = plan.maxHalf >= 1 ? plan.extent[1] : 0;
    const int first = std::max(0, y0 - e1), last = std::min(H, y1 + e1);
    const size_t levelSize = static_cast<size_t>(last - first) * w;
    uint8_t* levelA = plan.maxHalf >= 1 && !fuseCentre ? scratchRows(0, levelSize) : nullptr;
    uint8_t* levelB = plan.maxHalf >= 2 ? scratchRows(1, levelSize) : nullptr;
    const uint8_t* level = nullptr;  // rows first .. last - 1 at the current run width
    auto levelRow = [&](int r, int y) { return r == 0 ? srcRow(y) : level + static_cast<size_t>(y - first) * w; };

    std::vector<char> started(static_cast<size_t>(y1 - y0), 0);
    std::vector<const uint8_t*> rows;
    for (int r = 0; r <= plan.maxHalf; ++r) {
        if (fuseCentre && r == 1) {
            for (int y = y0; y < y1; ++y) {
                kernels.widen(dstRow(y), srcRow(y), W, pass.grow, started[y - y0] != 0, true);
                started[y - y0] = 1;
            }
            break;
        }
        if (r >= 1) {
            uint8_t* target = (r % 2 == 1) ? levelA : levelB;
            const int e = plan.extent[r];
            for (int y = std::max(0, y0 - e); y < std::min(H, y1 + e); ++y) {
                uint8_t* out = target + static_cast<size_t>(y - first) * w;
                if (r == 1) kernels.widen(out, srcRow(y), W, pass.grow, false, true);
                else kernels.widen(out, level + static_cast<size_t>(y - first) * w, W, pass.grow, false, false);
            }
            level = target;
        }
        for (int y = y0; y < y1; ++y) {
            rows.clear();
            for (const auto& row : plan.rows)
                if (row.half == r && y + row.offset >= 0 && y + row.offset < H) rows.push_back(levelRow(r, y + row.offset));
            if (rows.empty()) continue;
            uint8_t* out = dstRow(y);
            size_t k = 0;
            if (!started[y - y0]) {
                if (rows.size() >= 2) {
                    kernels.pickPair(out, rows[0], rows[1], W, pass.grow);
                    k = 2;
                } else {
                    std::memcpy(out, rows[0], w);
                    k = 1;
                }
                started[y - y0] = 1;
            }
            for (; k < rows.size(); ++k) kernels.pickInto(out, rows[k], W, pass.grow);
        }
    }
    // A row no cell of the element reaches from inside the mask.
    for (int y = y0; y < y1; ++y)
        if (!started[y - y0]) std::memset(dstRow(y), pass.pad, w);
}

// `passes` passes over the rows of band `band` (of `bandRows` rows each),
// from `src` to `dst`, in rows of the band's own: the band takes `passes`
// radii of rows more on each side, and each pass needs one radius fewer of
// them, so the passes need no other band's work and no wait between them.
void runBlock(const Pass& whole, int passes, int band, int bandRows) {
    const int H = whole.height, s = whole.plan->radius;
    const int y0 = band * bandRows, y1 = std::min(H, y0 + bandRows);
    if (y0 >= y1) return;
    const int first = std::max(0, y0 - passes * s), last = std::min(H, y1 + passes * s);
    const size_t w = static_cast<size_t>(whole.width), bytes = static_cast<size_t>(last - first) * w;
    uint8_t* a = scratchRows(2, bytes);
    uint8_t* b = scratchRows(3, bytes);
    std::memcpy(a, whole.src + static_cast<size_t>(first) * w, bytes);
    for (int p = 1; p <= passes; ++p) {
        const int lo = first == 0 ? 0 : first + p * s, hi = last == H ? H : last - p * s;
        Pass pass = whole;
        pass.src = a;
        pass.dst = b;
        pass.srcFirst = pass.dstFirst = first;
        runBand(pass, lo, hi);
        std::swap(a, b);
    }
    std::memcpy(whole.dst + static_cast<size_t>(y0) * w, a + static_cast<size_t>(y0 - first) * w,
                static_cast<size_t>(y1 - y0) * w);
}

std::vector<uint8_t> morphWithPlan(std::vector<uint8_t> mask, int width, int height, const Plan& plan, int iterations,
                                   bool dilate);

}  // namespace

const char* MaskMorphology::rowKernelSet() { return rowKernels().name; }

std::vector<uint8_t> MaskMorphology::structuringElement(int type, int radius) {
    if (radius < 0) return {};
    const int side = 2 * radius + 1;
    std::vector<uint8_t> element(static_cast<size_t>(side) * side, 0);
    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j)
            if (cellBelongs(type, i, j, radius)) element[static_cast<size_t>(i + radius) * side + (j + radius)] = 255;
    return element;
}

std::vector<uint8_t> MaskMorphology::morph(std::vector<uint8_t> mask, int width, int height,
                                           const std::vector<uint8_t>& element, int radius, int iterations,
                                           bool dilate) {
    Plan plan;
    if (!makePlan(element, radius, plan)) return {};
    return morphWithPlan(std::move(mask), width, height, plan, iterations, dilate);
}

std::vector<uint8_t> MaskMorphology::morph(std::vector<uint8_t> mask, int width, int height, int type, int radius,
                                           int iterations, bool dilate) {
    if (radius < 0) return {};
    return morphWithPlan(std::move(mask), width, height, planForType(type, radius), iterations, dilate);
}

namespace {

std::vector<uint8_t> morphWithPlan(std::vector<uint8_t> mask, int width, int height, const Plan& plan, int iterations,
                                   bool dilate) {
    if (width < 0 || height < 0 || mask.size() != static_cast<size_t>(width) * height) return {};
    if (iterations <= 0 || mask.empty()) return mask;
    const int radius = plan.radius;
    const uint8_t pad = dilate ? 0 : 255;
    if (plan.rows.empty()) return std::vector<uint8_t>(mask.size(), pad);

    // Passes go back and forth between the mask and one more buffer, taken
    // from the pixel pool: fresh pages for it would cost more than the passes.
    auto& pool = graphics::PixelBufferPool::shared();
    std::unique_ptr<uint8_t, std::function<void(uint8_t*)>> other(pool.take(mask.size()),
                                                                 [&pool](uint8_t* b) { pool.give(b); });
    if (!other) return {};
    uint8_t* src = mask.data();
    uint8_t* dst = other.get();
    const long long rowWork = static_cast<long long>(width) * static_cast<long long>(plan.rows.size() + plan.maxHalf + 1);
    // Bands of rows that go through several passes each on their own, so
    // threads meet once per block of passes rather than once per pass.
    const int bands = std::max(1, std::min(4 * graphics::BandPool::shared().concurrency(), height / 32));
    const int bandRows = (height + bands - 1) / bands;
    const int perBlock = radius == 0 ? iterations : std::clamp(bandRows / (4 * radius), 1, iterations);
    for (int done = 0; done < iterations;) {
        const int passes = std::min(perBlock, iterations - done);
        const Pass pass{src, dst, width, height, &plan, dilate, pad};
        if (passes == 1 || bands == 1) {
            for (int i = 0; i < passes; ++i) {
                const Pass one{src, dst, width, height, &plan, dilate, pad};
                graphics::parallelBands(height, rowWork, [&](int y0, int y1) { runBand(one, y0, y1); });
                std::swap(src, dst);
            }
        } else {
            graphics::parallelBands(bands, rowWork * bandRows * passes, [&](int b0, int b1) {
                for (int band = b0; band < b1; ++band) runBlock(pass, passes, band, bandRows);
            });
            std::swap(src, dst);
        }
        done += passes;
    }
    if (src != mask.data()) std::memcpy(mask.data(), src, mask.size());
    return mask;
}

}  // namespace

}  // namespace velta
