#include "platform/imaging/Frame.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"
#include "platform/media/WorkProbe.h"

namespace imaging {

using Kernels = std::vector<std::shared_ptr<const PointOp>>;

int quarterTurns(InputRotation rotation) {
    switch (rotation) {
    case InputRotation::Right: return 1;
    case InputRotation::Rotate180: return 2;
    case InputRotation::Left: return 3;
    default: return 0;
    }
}

InputRotation rotationOfQuarterTurns(int turns) {
    static constexpr InputRotation kByTurns[] = {InputRotation::None, InputRotation::Right, InputRotation::Rotate180,
                                                 InputRotation::Left};
    return kByTurns[((turns % 4) + 4) % 4];
}

InputRotation combinedRotation(InputRotation first, InputRotation second) {
    return rotationOfQuarterTurns(quarterTurns(first) + quarterTurns(second));
}

void PointOp::processRowClamped(float* rgba, int count, int y, int width, int height) const {
    processRest(*this, rgba, 0, count, y, width, height);
}

void PointOp::processArea(const float* const*, float*, int, int, int) const {}
void PointOp::processAreaPlanes(const float* const* const*, float* const*, int) const {}
void PointOp::processColourPlanes(float* const*, int) const {}

void PointOp::processPlanesClamped(float* const* planes, int count) const {
    processColourPlanes(planes, count);
    clampRow(planes[3], count);
}

void processRest(const PointOp& op, float* rgba, int from, int count, int y, int width, int height) {
    if (from >= count) return;
    op.processRow(rgba + 4 * from, count - from, y, width, height);
    clampRow(rgba + 4 * from, 4 * (count - from));
}

std::shared_ptr<const ChannelLevels> ChannelLevels::of(const std::vector<std::shared_ptr<const PointOp>>& ops) {
    if (ops.empty() || !std::all_of(ops.begin(), ops.end(), [](const auto& op) { return op->isChannelwise(); }))
        return nullptr;
    uint32_t ramp[256];
    for (uint32_t v = 0; v < 256; ++v) ramp[v] = 0xff000000u | v << 16 | v << 8 | v;
    auto levels = std::make_shared<ChannelLevels>();
    float* rgba = levels->rgba;
    unpackRow(ramp, rgba, 256);
    for (const auto& op : ops) {
        op->processRowClamped(rgba, 256, 0, 256, 1);
    }
    packRow(rgba, ramp, 256);
    for (int v = 0; v < 256; ++v) {
        levels->red[v] = static_cast<uint8_t>(ramp[v] >> 16);
        levels->green[v] = static_cast<uint8_t>(ramp[v] >> 8);
        levels->blue[v] = static_cast<uint8_t>(ramp[v]);
        for (int c = 0; c < 3; ++c) {
            uint32_t bits;
            std::memcpy(&bits, &rgba[4 * v + c], sizeof bits);
            for (int k = 0; k < 4; ++k) levels->bytes[c][k][v] = static_cast<uint8_t>(bits >> 8 * k);
        }
    }
    return levels;
}

bool ChannelLevels::mapOpaque(const uint32_t* src, uint32_t* dst, int count) const {
    for (int x = 0; x < count; ++x) {
        const uint32_t p = src[x];
        if (p < 0xff000000u) return false;
        dst[x] = 0xff000000u | uint32_t{red[p >> 16 & 0xff]} << 16 | uint32_t{green[p >> 8 & 0xff]} << 8 | blue[p & 0xff];
    }
    return true;
}

namespace {

#if defined(VELTA_IMAGING_AVX2)
[[gnu::target("avx2")]] void toPlanes(const float* rgba, float* const* planes, int count) {
    for (int i = 0; i + 8 <= count; i += 8) storePlanes8(loadPixels8(rgba + 4 * i), planes, i);
}

[[gnu::target("avx2")]] void fromPlanes(float* const* planes, float* rgba, int count) {
    for (int i = 0; i + 8 <= count; i += 8) storePixels8(loadPlanes8(planes, i), rgba + 4 * i);
}
#endif

bool allPlanar(const Kernels& ops) {
    return !ops.empty() && std::all_of(ops.begin(), ops.end(), [](const auto& op) { return op->hasPlanes(); });
}

#if defined(VELTA_IMAGING_AVX2)
// The first `count` pixels (a multiple of 8) of a row rounded to levels,
// through planar kernels, packed: roundToLevels, kernelsOnRow and packRow
// in one go, with their values.
[[gnu::target("avx2")]] void roundKernelsPackAvx2(const Kernels& ops, const float* rgba, uint32_t* words, int count) {
    thread_local std::vector<float> store;
    store.resize(static_cast<size_t>(count) * 4);
    float* const planes[4] = {store.data(), store.data() + count, store.data() + 2 * count, store.data() + 3 * count};
    for (int i = 0; i + 8 <= count; i += 8) {
        Pixels8 p = loadPixels8(rgba + 4 * i);
        roundPixels8(p);
        storePlanes8(p, planes, i);
    }
    // Rounded alphas are in 0..1 already.
    for (const auto& op : ops) op->processColourPlanes(planes, count);
    const __m256i order = pixelOrder8();
    for (int i = 0; i + 8 <= count; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + i),
                            _mm256_permutevar8x32_epi32(packPixels8(loadPlanes8(planes, i)), order));
}
#endif

// Row y of width w, of an area kernel's result: rounded to levels, the
// kernels `ops` with clamping, packed into `words`.
void roundKernelsPack(const Kernels& ops, float* rgba, uint32_t* words, int y, int w, int h) {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2() && w >= 8 && allPlanar(ops)) {
        done = w / 8 * 8;
        roundKernelsPackAvx2(ops, rgba, words, done);
        if (done == w) return;
    }
#endif
    roundToLevels(rgba + 4 * done, w - done);
    for (const auto& op : ops) op->processRowClamped(rgba + 4 * done, w - done, y, w, h);
    packRow(rgba + 4 * done, words + done, w - done);
}

// The kernels `ops`, clamping, over row y of width w: as planes where
// every kernel has a planar form.
void kernelsOnRow(const Kernels& ops, float* rgba, int y, int w, int h) {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2() && w >= 8 && allPlanar(ops)) {
        done = w / 8 * 8;
        thread_local std::vector<float> store;
        store.resize(static_cast<size_t>(done) * 4);
        float* const planes[4] = {store.data(), store.data() + done, store.data() + 2 * done, store.data() + 3 * done};
        toPlanes(rgba, planes, done);
        // Unpacked alphas are in 0..1 already.
        for (const auto& op : ops) op->processColourPlanes(planes, done);
        fromPlanes(planes, rgba, done);
        if (done == w) return;
    }
#endif
    for (const auto& op : ops) op->processRowClamped(rgba + 4 * done, w - done, y, w, h);
}

}  // namespace

RowReader::RowReader(const graphics::Image& image, std::vector<std::shared_ptr<const PointOp>> ops)
    : image_(&image), ops_(std::move(ops)), levels_(ChannelLevels::of(ops_)) {}

void RowReader::readWords(int y, uint32_t* words, std::vector<float>& scratch) const {
    const int w = image_->pixelWidth();
    const uint32_t* src = image_->row(y);
    if (ops_.empty()) {
        std::copy(src, src + w, words);
        return;
    }
    if (levels_ && levels_->mapOpaque(src, words, w)) return;
    scratch.resize(static_cast<size_t>(w) * 4);
    read(y, scratch.data());
    packRow(scratch.data(), words, w);
}

namespace {

#if defined(VELTA_IMAGING_AVX2)
// Eight pixels a step, the values of the scalar loop in ChannelLevels::
// readOpaque; how many pixels it did, or -1 on meeting a pixel that is
// not opaque.
[[gnu::target("avx2")]] int readOpaqueAvx2(const float* table, const uint32_t* src, float* dst, int count) {
    // The lanes of a Pixels8 hold pixels 0 2 4 6 1 3 5 7.
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7), level = _mm256_set1_epi32(0xff);
    const __m256 alpha = _mm256_set1_ps(table[3]);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(words, 24), level)) != -1) return -1;
        words = _mm256_permutevar8x32_epi32(words, order);
        // Pixel level v of a channel sits at table[4 v + channel].
        const __m256i r = _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(words, 16), level), 2);
        const __m256i g = _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(words, 8), level), 2);
        const __m256i b = _mm256_slli_epi32(_mm256_and_si256(words, level), 2);
        const Pixels8 q{_mm256_i32gather_ps(table, r, 4), _mm256_i32gather_ps(table + 1, g, 4),
                        _mm256_i32gather_ps(table + 2, b, 4), alpha};
        storePixels8(q, dst + 4 * x);
    }
    return x;
}
#endif

}  // namespace

bool ChannelLevels::readOpaque(const uint32_t* src, float* dst, int count) const {
    int x = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx2() && (x = readOpaqueAvx2(rgba, src, dst, count)) < 0) return false;
#endif
    for (; x < count; ++x) {
        const uint32_t p = src[x];
        if (p < 0xff000000u) return false;
        float* q = dst + 4 * x;
        q[0] = rgba[4 * (p >> 16 & 0xff)];
        q[1] = rgba[4 * (p >> 8 & 0xff) + 1];
        q[2] = rgba[4 * (p & 0xff) + 2];
        q[3] = rgba[3];
    }
    return true;
}

namespace {

// Asks for the cache lines of `count` words to be brought in for reading.
void prefetchRow(const uint32_t* words, int count) {
    constexpr int kLine = 64 / sizeof(uint32_t);
    for (int x = 0; x < count; x += kLine) __builtin_prefetch(words + x, 0, 3);
}

// The red, green and blue levels of opaque word p into pixel x of planes.
inline void opaqueToPlanes(const float* table, uint32_t p, float* const* planes, int x) {
    planes[0][x] = table[4 * (p >> 16 & 0xff)];
    planes[1][x] = table[4 * (p >> 8 & 0xff) + 1];
    planes[2][x] = table[4 * (p & 0xff) + 2];
}

#if defined(VELTA_IMAGING_AVX2)
// readOpaqueAvx2 into planes, pixels in their order: the words are checked
// eight at a time and their levels looked up one by one, which costs less
// than gathering them on processors whose gathers are slow.
[[gnu::target("avx2")]] int readOpaquePlanesAvx2(const float* table, const uint32_t* src, float* const* planes,
                                                 int count) {
    const __m256 alpha = _mm256_set1_ps(table[3]);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        if (!opaque8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x)))) return -1;
        for (int j = x; j < x + 8; ++j) opaqueToPlanes(table, src[j], planes, j);
        _mm256_storeu_ps(planes[3] + x, alpha);
    }
    return x;
}

#define VELTA_AVX512_VBMI [[gnu::target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx2,fma")]]
VELTA_AVX512_CODE_BEGIN

// The AVX-512 paths with byte permutes as well (and not held back).
bool hasAvx512Vbmi() {
    static const bool has = __builtin_cpu_supports("avx512vbmi");
    return has && hasAvx512();
}

// The lanes of pixels from..from + 15 among `count`, as a mask.
VELTA_AVX512_VBMI inline __mmask16 lanesFrom(int from, int count) {
    const int n = std::clamp(count - from, 0, 16);
    return static_cast<__mmask16>((1u << n) - 1);
}

// The 64-pixel steps of readOpaquePlanesVbmi: a channel's levels, picked
// from the bytes of words w[0..3] by `pick`, looked up in table[k][h],
// the quarter h of the bytes k of the channel's floats.
struct LevelLookup64 {
    __m512i table[4][4];
    __m512i pick;
};

VELTA_AVX512_VBMI inline void lookUp64(const LevelLookup64& l, const __m512i* w, __m512i* f) {
    // Pixels 0..31 come from the first two words' registers, 32..63
    // (positions 8..15 of each 16-byte lane) from the other two.
    const __mmask64 upperPixels = 0xff00ff00ff00ff00ull;
    const __m512i level = _mm512_mask_blend_epi8(upperPixels, _mm512_permutex2var_epi8(w[0], l.pick, w[1]),
                                                 _mm512_permutex2var_epi8(w[2], l.pick, w[3]));
    const __mmask64 high = _mm512_movepi8_mask(level);
    __m512i b[4];
    for (int k = 0; k < 4; ++k)
        b[k] = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(l.table[k][0], level, l.table[k][1]),
                                      _mm512_permutex2var_epi8(l.table[k][2], level, l.table[k][3]));
    const __m512i lo01 = _mm512_unpacklo_epi8(b[0], b[1]), hi01 = _mm512_unpackhi_epi8(b[0], b[1]);
    const __m512i lo23 = _mm512_unpacklo_epi8(b[2], b[3]), hi23 = _mm512_unpackhi_epi8(b[2], b[3]);
    f[0] = _mm512_unpacklo_epi16(lo01, lo23);
    f[1] = _mm512_unpackhi_epi16(lo01, lo23);
    f[2] = _mm512_unpacklo_epi16(hi01, hi23);
    f[3] = _mm512_unpackhi_epi16(hi01, hi23);
}

// readOpaquePlanes with AVX-512 VBMI: a channel's 256-entry float table
// is four 256-byte tables (one per byte of the floats), each held in four
// registers, so 64 levels are looked up by two vpermi2b over its halves
// and a blend on the level's top bit, and the four bytes interleaved back
// into floats. Channels go one after the other, their tables held in
// registers across the row. The floats are the table's, bit for bit.
VELTA_AVX512_VBMI bool readOpaquePlanesVbmi(const ChannelLevels& levels, const uint32_t* src, float* const* planes,
                                            int count) {
    // The least word of the row tells whether every pixel is opaque.
    const __m512i none = _mm512_set1_epi32(-1);
    __m512i least = none;
    int x = 0;
    for (; x + 16 <= count; x += 16) least = _mm512_min_epu32(least, _mm512_loadu_si512(src + x));
    least = _mm512_min_epu32(least, _mm512_mask_loadu_epi32(none, lanesFrom(x, count), src + x));
    if (_mm512_reduce_min_epu32(least) < 0xff000000u) return false;
    // Unpacking bytes and then 16-bit pairs interleaves within 16-byte
    // lanes: position q = 16 L + 4 k + j of the level vector ends up as
    // pixel 16 k + 4 L + j, so the levels are picked in that order.
    alignas(64) uint8_t pick[64];
    for (int q = 0; q < 64; ++q) pick[q] = static_cast<uint8_t>(4 * (16 * (q / 4 % 4) + 4 * (q / 16) + q % 4) & 127);
    const __m512i pickWords = _mm512_load_si512(pick);
    const int whole = count / 64 * 64;
    for (int c = 0; c < 3; ++c) {
        LevelLookup64 l;
        // Red is byte 2 of a word, green byte 1, blue byte 0.
        l.pick = _mm512_add_epi8(pickWords, _mm512_set1_epi8(static_cast<char>(2 - c)));
        for (int k = 0; k < 4; ++k)
            for (int h = 0; h < 4; ++h) l.table[k][h] = _mm512_loadu_si512(&levels.bytes[c][k][64 * h]);
        float* const plane = planes[c];
        __m512i w[4], f[4];
        for (x = 0; x < whole; x += 64) {
            for (int i = 0; i < 4; ++i) w[i] = _mm512_loadu_si512(src + x + 16 * i);
            lookUp64(l, w, f);
            for (int i = 0; i < 4; ++i) _mm512_storeu_si512(plane + x + 16 * i, f[i]);
        }
        if (whole == count) continue;
        for (int i = 0; i < 4; ++i) w[i] = _mm512_maskz_loadu_epi32(lanesFrom(x + 16 * i, count), src + x + 16 * i);
        lookUp64(l, w, f);
        for (int i = 0; i < 4; ++i)
            _mm512_mask_storeu_epi32(plane + x + 16 * i, lanesFrom(x + 16 * i, count), f[i]);
    }
    const __m512 alpha = _mm512_set1_ps(levels.rgba[3]);
    for (x = 0; x + 16 <= count; x += 16) _mm512_storeu_ps(planes[3] + x, alpha);
    _mm512_mask_storeu_ps(planes[3] + x, lanesFrom(x, count), alpha);
    return true;
}

// Whether every one of `count` floats is 1.
[[gnu::target("avx2")]] bool allOnes(const float* v, int count) {
    const __m256 one = _mm256_set1_ps(1.f);
    int x = 0;
    for (; x + 8 <= count; x += 8)
        if (_mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(v + x), one, _CMP_EQ_OQ)) != 0xff) return false;
    for (; x < count; ++x)
        if (v[x] != 1.f) return false;
    return true;
}

// `count` pixels of RGBA floats into planes, pixels in their order.
[[gnu::target("avx2")]] void toOrderedPlanes(const float* rgba, float* const* planes, int count) {
    const __m256i order = pixelOrder8();
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const Pixels8 p = loadPixels8(rgba + 4 * x);
        storePlanes8({_mm256_permutevar8x32_ps(p.r, order), _mm256_permutevar8x32_ps(p.g, order),
                      _mm256_permutevar8x32_ps(p.b, order), _mm256_permutevar8x32_ps(p.a, order)},
                     planes, x);
    }
    for (; x < count; ++x)
        for (int c = 0; c < 4; ++c) planes[c][x] = rgba[4 * x + c];
}
#endif

}  // namespace

bool ChannelLevels::readsWithBytePermutes() {
#if defined(VELTA_IMAGING_AVX2)
    return hasAvx512Vbmi();
#else
    return false;
#endif
}

bool ChannelLevels::readOpaquePlanes(const uint32_t* src, float* const* planes, int count) const {
    int x = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (hasAvx512Vbmi()) return readOpaquePlanesVbmi(*this, src, planes, count);
    if (hasAvx2() && (x = readOpaquePlanesAvx2(rgba, src, planes, count)) < 0) return false;
#endif
    for (; x < count; ++x) {
        if (src[x] < 0xff000000u) return false;
        opaqueToPlanes(rgba, src[x], planes, x);
        planes[3][x] = rgba[3];
    }
    return true;
}

bool RowReader::readPlanes([[maybe_unused]] int y, [[maybe_unused]] float* const* planes,
                           [[maybe_unused]] std::vector<float>& scratch) const {
#if defined(VELTA_IMAGING_AVX2)
    const int w = image_->pixelWidth();
    const uint32_t* src = image_->row(y);
    // Rows are read one after the other: the one after next is asked for
    // from memory now, so it has come by its turn.
    if (y + 2 < image_->pixelHeight()) prefetchRow(image_->row(y + 2), w);
    if (levels_ && levels_->readOpaquePlanes(src, planes, w)) return levels_->rgba[3] == 1.f;
    scratch.resize(static_cast<size_t>(w) * 4);
    read(y, scratch.data());
    toOrderedPlanes(scratch.data(), planes, w);
    return allOnes(planes[3], w);
#else
    return false;
#endif
}

void RowReader::read(int y, float* rgba) const {
    const int w = image_->pixelWidth(), h = image_->pixelHeight();
    if (levels_ && levels_->readOpaque(image_->row(y), rgba, w)) return;
    unpackRow(image_->row(y), rgba, w);
    // Each stage's result is a picture: values stay in 0..1.
    kernelsOnRow(ops_, rgba, y, w, h);
}

bool Frame::hasAreaKernel() const {
    return std::any_of(pending.begin(), pending.end(), [](const auto& weak) {
        auto op = weak.lock();
        return op && op->radius() > 0;
    });
}

Frame Frame::withAreaWritten(const graphics::ImagePtr& reuse) const {
    Kernels ops;
    if (!lockKernels(ops)) return Frame{};
    const auto last = std::find_if(ops.rbegin(), ops.rend(), [](const auto& op) { return op->radius() > 0; });
    if (last == ops.rend()) return *this;
    const auto cut = pending.begin() + (ops.rend() - last);
    Frame rest{Frame{image, {pending.begin(), cut}, time, rotation}.materialize(reuse), {cut, pending.end()}, time, rotation};
    return rest.image ? rest : Frame{};
}

bool Frame::lockKernels(std::vector<std::shared_ptr<const PointOp>>& ops) const {
    ops.clear();
    for (const auto& weak : pending) {
        auto op = weak.lock();
        if (!op) return false;
        ops.push_back(std::move(op));
    }
    return true;
}

namespace {

// `ops` (per-pixel kernels only) over `image` into `out`, one pass.
void pointPass(const graphics::Image& image, Kernels ops, graphics::Image& out) {
    RowReader reader(image, std::move(ops));
    parallelRows(image.pixelHeight(), [&](int y0, int y1) {
        std::vector<float> scratch;
        for (int y = y0; y < y1; ++y) reader.readWords(y, out.row(y), scratch);
    });
    out.markDirty();
}

// The per-pixel kernels before `area` applied as rows are read, the
// neighbourhood kernel, its result rounded as its own picture would be,
// then the per-pixel kernels after it: one pass. Without kernels after it
// the row is packed as it is (packing a rounded row gives the same words).
void areaPass(const graphics::Image& image, Kernels before, const PointOp& area, const Kernels& after,
              graphics::Image& out) {
    const int w = image.pixelWidth(), h = image.pixelHeight();
    neighbourhoodRowsToWords(RowReader(image, std::move(before)), out, area.radius(),
                      [&](const float* const* rows, float* o, uint32_t* words, int y) {
                          area.processArea(rows, o, y, w, h);
                          if (after.empty()) packRow(o, words, w);
                          else roundKernelsPack(after, o, words, y, w, h);
                      });
}

#if defined(VELTA_IMAGING_AVX2)
// Pixels a row of areaPlanesPass takes through its kernels at a time.
constexpr int kPlanesRun = 256;

// A channel of eight pixels whose alpha is 1 rounded to levels as
// roundPixels8 rounds it, `level` being 255 and `perLevel` its reciprocal
// as roundPixels8 works them out: levels8's operations, its conversion to
// integers and back done as one truncation (the values are 0.5..255.5).
[[gnu::target("avx2")]] inline __m256 roundOpaque8(__m256 v, __m256 level, __m256 perLevel) {
    const __m256 scaled = _mm256_add_ps(_mm256_mul_ps(clamp01x8(v), level), _mm256_set1_ps(0.5f));
    return _mm256_mul_ps(_mm256_round_ps(scaled, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), perLevel);
}

// opaqueLevels8 for values already in 0..1, which clamping leaves as they are.
[[gnu::target("avx2")]] inline __m256i inRangeLevels8(__m256 v) {
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(v, _mm256_set1_ps(255.f)), _mm256_set1_ps(0.5f)));
}

// packOpaque8 for colours already in 0..1.
[[gnu::target("avx2")]] inline __m256i packOpaqueInRange8(__m256 r, __m256 g, __m256 b) {
    const __m256i rg = _mm256_or_si256(_mm256_slli_epi32(inRangeLevels8(r), 16), _mm256_slli_epi32(inRangeLevels8(g), 8));
    return _mm256_or_si256(_mm256_or_si256(rg, inRangeLevels8(b)), _mm256_set1_epi32(static_cast<int>(0xff000000u)));
}

// The rounding and packing of areaPlanesBand's opaque rows, 16 pixels a
// step where the processor has AVX-512 (the same operations as the AVX2
// forms, lane for lane); `count` is a multiple of 8.
VELTA_AVX512_VBMI inline __m512 roundOpaque16(__m512 v) {
    const __m512 clamped = _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(1.f));
    const __m512 scaled = _mm512_add_ps(_mm512_mul_ps(clamped, _mm512_set1_ps(255.f)), _mm512_set1_ps(0.5f));
    return _mm512_mul_ps(_mm512_roundscale_ps(scaled, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), _mm512_set1_ps(1.f / 255.f));
}

VELTA_AVX512_VBMI void roundOpaqueAvx512(float* const* planes, int count) {
    float *const r = planes[0], *const g = planes[1], *const b = planes[2];
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        _mm512_storeu_ps(r + i, roundOpaque16(_mm512_loadu_ps(r + i)));
        _mm512_storeu_ps(g + i, roundOpaque16(_mm512_loadu_ps(g + i)));
        _mm512_storeu_ps(b + i, roundOpaque16(_mm512_loadu_ps(b + i)));
    }
    if (i == count) return;
    const __mmask16 lanes = lanesFrom(i, count);
    _mm512_mask_storeu_ps(r + i, lanes, roundOpaque16(_mm512_maskz_loadu_ps(lanes, r + i)));
    _mm512_mask_storeu_ps(g + i, lanes, roundOpaque16(_mm512_maskz_loadu_ps(lanes, g + i)));
    _mm512_mask_storeu_ps(b + i, lanes, roundOpaque16(_mm512_maskz_loadu_ps(lanes, b + i)));
}

// Levels of values in 0..1 (`clamp` false) or of any values, as packing
// rounds them for an alpha of 255.
template <bool clamp>
VELTA_AVX512_VBMI inline __m512i opaqueLevels16(__m512 v) {
    if (clamp) v = _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(1.f));
    return _mm512_cvttps_epi32(_mm512_add_ps(_mm512_mul_ps(v, _mm512_set1_ps(255.f)), _mm512_set1_ps(0.5f)));
}

// r << 16 | g << 8 | b with an alpha of 255.
template <bool clamp>
VELTA_AVX512_VBMI inline __m512i packOpaque16(__m512 r, __m512 g, __m512 b) {
    const __m512i rgb = _mm512_ternarylogic_epi32(_mm512_slli_epi32(opaqueLevels16<clamp>(r), 16),
                                                  _mm512_slli_epi32(opaqueLevels16<clamp>(g), 8),
                                                  opaqueLevels16<clamp>(b), 0xfe);
    return _mm512_or_si512(rgb, _mm512_set1_epi32(static_cast<int>(0xff000000u)));
}

template <bool clamp>
VELTA_AVX512_VBMI void packOpaqueAvx512(float* const* planes, uint32_t* words, int count) {
    const float *const r = planes[0], *const g = planes[1], *const b = planes[2];
    int i = 0;
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(words + i, packOpaque16<clamp>(_mm512_loadu_ps(r + i), _mm512_loadu_ps(g + i), _mm512_loadu_ps(b + i)));
    if (i == count) return;
    const __mmask16 lanes = lanesFrom(i, count);
    _mm512_mask_storeu_epi32(words + i, lanes,
                             packOpaque16<clamp>(_mm512_maskz_loadu_ps(lanes, r + i), _mm512_maskz_loadu_ps(lanes, g + i),
                                                 _mm512_maskz_loadu_ps(lanes, b + i)));
}

// Rows y0..y1 - 1 of areaPlanesPass.
[[gnu::target("avx2")]] void areaPlanesBand(const RowReader& reader, const PointOp& area, const Kernels& after,
                                            graphics::Image& out, int y0, int y1) {
    const int w = out.pixelWidth(), h = out.pixelHeight(), radius = area.radius();
    const int span = 2 * radius + 1, padded = w + 2 * radius, whole = w / 8 * 8;
    const size_t slotFloats = static_cast<size_t>(padded) * 4;
    // A ring of rows in planes: the row for picture row yy sits in slot yy
    // mod span, each plane padded by `radius` clamped pixels. Kept by the
    // thread from call to call.
    thread_local std::vector<float> ring, result, scratch, tail;
    thread_local std::vector<int> held;
    thread_local std::vector<char> opaqueRow;
    thread_local std::vector<const float*> rowPlanes, runPlanes;
    thread_local std::vector<const float* const*> runRows;
    ring.resize(slotFloats * static_cast<size_t>(span));
    result.resize(static_cast<size_t>(w) * 4);
    held.assign(static_cast<size_t>(span), std::numeric_limits<int>::min());
    opaqueRow.assign(static_cast<size_t>(span), 0);
    rowPlanes.resize(static_cast<size_t>(span) * 3);
    runPlanes.resize(static_cast<size_t>(span) * 3);
    runRows.resize(static_cast<size_t>(span));
    for (int k = 0; k < span; ++k) runRows[static_cast<size_t>(k)] = &runPlanes[static_cast<size_t>(3 * k)];
    const auto slotOf = [span](int yy) { return static_cast<size_t>(((yy % span) + span) % span); };
    const auto plane = [&](size_t slot, int c) {
        return ring.data() + slot * slotFloats + static_cast<size_t>(c) * static_cast<size_t>(padded) + radius;
    };
    float* const planes[4] = {result.data(), result.data() + w, result.data() + 2 * w, result.data() + 3 * w};
    // What roundPixels8 works out from an alpha of 1 (its 8-bit alpha, the
    // reciprocal of that and the rounded alpha) with its operations, once.
    const __m256 one = _mm256_set1_ps(1.f);
    const __m256 opaqueLevel = _mm256_cvtepi32_ps(levels8(one, _mm256_set1_ps(255.f)));
    const __m256 perLevel = _mm256_div_ps(one, opaqueLevel);
    const __m256 opaqueAlpha = _mm256_mul_ps(opaqueLevel, _mm256_set1_ps(1.f / 255.f));
    // Whether planes[3] holds opaqueAlpha for pixels 0..whole - 1, which
    // the kernels after the neighbourhood see as the rounded alpha of a
    // row whose alphas are all 1: it is then written once, not per row.
    bool alphaOfOpaque = false;
    const bool avx512 = hasAvx512Vbmi();
    for (int y = y0; y < y1; ++y) {
        for (int k = 0; k < span; ++k) {
            const int yy = y - radius + k;
            const size_t slot = slotOf(yy);
            if (held[slot] != yy) {
                float* const read[4] = {plane(slot, 0), plane(slot, 1), plane(slot, 2), plane(slot, 3)};
                opaqueRow[slot] = reader.readPlanes(std::clamp(yy, 0, h - 1), read, scratch);
                for (float* p : read)
                    for (int x = 0; x < radius; ++x) {
                        p[-1 - x] = p[0];
                        p[w + x] = p[w - 1];
                    }
                held[slot] = yy;
            }
            for (int c = 0; c < 3; ++c) rowPlanes[static_cast<size_t>(3 * k + c)] = plane(slot, c) - radius;
        }
        const float* alpha = plane(slotOf(y), 3);
        const bool opaque = opaqueRow[slotOf(y)];
        if (opaque && !after.empty() && !alphaOfOpaque) {
            for (int i = 0; i < whole; i += 8) _mm256_storeu_ps(planes[3] + i, opaqueAlpha);
            alphaOfOpaque = true;
        }
        uint32_t* words = out.row(y);
        // Runs of pixels short enough for their planes to stay in the
        // nearest cache from kernel to kernel.
        for (int x0 = 0; x0 < w; x0 += kPlanesRun) {
            const int n = std::min(kPlanesRun, w - x0), n8 = n / 8 * 8;
            for (int k = 0; k < span; ++k)
                for (int c = 0; c < 3; ++c)
                    runPlanes[static_cast<size_t>(3 * k + c)] = rowPlanes[static_cast<size_t>(3 * k + c)] + x0;
            float *const r = planes[0] + x0, *const g = planes[1] + x0, *const b = planes[2] + x0,
                         *const a = planes[3] + x0;
            float* const run[4] = {r, g, b, a};
            area.processAreaPlanes(runRows.data(), run, n);
            uint32_t* const runWords = words + x0;
            if (opaque) {
                // Every alpha is 1: the colours alone are rounded, and the
                // words packed with an alpha of 255, as roundPixels8 and
                // packPixels8 would with that alpha.
                if (!after.empty()) {
                    if (avx512) {
                        roundOpaqueAvx512(run, n8);
                    } else {
                        for (int i = 0; i < n8; i += 8) {
                            _mm256_storeu_ps(r + i, roundOpaque8(_mm256_loadu_ps(r + i), opaqueLevel, perLevel));
                            _mm256_storeu_ps(g + i, roundOpaque8(_mm256_loadu_ps(g + i), opaqueLevel, perLevel));
                            _mm256_storeu_ps(b + i, roundOpaque8(_mm256_loadu_ps(b + i), opaqueLevel, perLevel));
                        }
                    }
                    for (const auto& op : after) op->processColourPlanes(run, n8);
                }
                if (avx512) {
                    // The kernels leave their colours in 0..1: no clamping.
                    if (after.empty()) packOpaqueAvx512<true>(run, runWords, n8);
                    else packOpaqueAvx512<false>(run, runWords, n8);
                } else if (after.empty()) {
                    for (int i = 0; i < n8; i += 8)
                        _mm256_storeu_si256(reinterpret_cast<__m256i*>(runWords + i),
                                            packOpaque8(_mm256_loadu_ps(r + i), _mm256_loadu_ps(g + i), _mm256_loadu_ps(b + i)));
                } else {
                    // The kernels leave their colours in 0..1: no clamping.
                    for (int i = 0; i < n8; i += 8)
                        _mm256_storeu_si256(reinterpret_cast<__m256i*>(runWords + i),
                                            packOpaqueInRange8(_mm256_loadu_ps(r + i), _mm256_loadu_ps(g + i),
                                                               _mm256_loadu_ps(b + i)));
                }
                continue;
            }
            alphaOfOpaque = false;
            if (!after.empty()) {
                for (int i = 0; i < n8; i += 8) {
                    Pixels8 p = loadColours8(run, i);
                    p.a = _mm256_loadu_ps(alpha + x0 + i);
                    if (_mm256_movemask_ps(_mm256_cmp_ps(p.a, one, _CMP_EQ_OQ)) == 0xff) {
                        p.r = roundOpaque8(p.r, opaqueLevel, perLevel);
                        p.g = roundOpaque8(p.g, opaqueLevel, perLevel);
                        p.b = roundOpaque8(p.b, opaqueLevel, perLevel);
                        p.a = opaqueAlpha;
                    } else {
                        roundPixels8(p);
                    }
                    storePlanes8(p, run, i);
                }
                for (const auto& op : after) op->processColourPlanes(run, n8);
            } else {
                std::copy(alpha + x0, alpha + x0 + n8, a);
            }
            for (int i = 0; i < n8; i += 8)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(runWords + i), packPixels8(loadPlanes8(run, i)));
        }
        if (whole == w) continue;
        // The last few pixels as areaPass does them.
        tail.resize(static_cast<size_t>(w - whole) * 4);
        for (int x = whole; x < w; ++x) {
            float* q = tail.data() + 4 * (x - whole);
            for (int c = 0; c < 3; ++c) q[c] = planes[c][x];
            q[3] = alpha[x];
        }
        if (!after.empty()) {
            roundToLevels(tail.data(), w - whole);
            for (const auto& op : after) op->processRowClamped(tail.data(), w - whole, y, w, h);
        }
        packRow(tail.data(), words + whole, w - whole);
    }
}

// areaPass with rows held as planes of red, green, blue and alpha, for a
// neighbourhood kernel with a planar form followed by planar kernels (or
// none): rows are read into planes once, the neighbourhood's result is
// rounded to levels in registers and packed from planes, with no
// reordering between pixels and channels. The same values as areaPass.
void areaPlanesPass(const graphics::Image& image, Kernels before, const PointOp& area, const Kernels& after,
                    graphics::Image& out) {
    const RowReader reader(image, std::move(before));
    parallelRows(image.pixelHeight(), [&](int y0, int y1) { areaPlanesBand(reader, area, after, out, y0, y1); });
    out.markDirty();
}

// Whether areaPlanesPass can take the neighbourhood kernel `area` and the
// kernels after it.
bool takesAreaPlanes(const graphics::Image& image, const PointOp& area, const Kernels& after) {
    return hasAvx2() && image.pixelWidth() >= 8 && area.hasAreaPlanes() && (after.empty() || allPlanar(after));
}
#endif

}  // namespace

graphics::ImagePtr Frame::materialize(const graphics::ImagePtr& reuse) const {
    if (!image || pending.empty()) return image;
    Kernels ops;
    if (!lockKernels(ops)) return nullptr;
    const auto isArea = [](const auto& op) { return op->radius() > 0; };
    const auto area = std::find_if(ops.begin(), ops.end(), isArea);
    const auto second = area == ops.end() ? ops.end() : std::find_if(area + 1, ops.end(), isArea);
    if (second != ops.end()) {
        // Two neighbourhood kernels: the picture the first leaves, then the
        // rest read from it.
        const auto cut = pending.begin() + (area + 1 - ops.begin());
        Frame rest{Frame{image, {pending.begin(), cut}, time, rotation}.materialize(), {cut, pending.end()}, time, rotation};
        return rest.image ? rest.materialize(reuse) : nullptr;
    }
    media::WorkProbe::note(media::PictureWork::Filter);
    graphics::ImagePtr out = reuse == image ? nullptr : outputLike(*image, reuse);
    if (!out) out = outputLike(*image, nullptr);
    if (!out) return nullptr;
    cairo_surface_flush(image->surface());
    if (area == ops.end())
        pointPass(*image, std::move(ops), *out);
#if defined(VELTA_IMAGING_AVX2)
    else if (takesAreaPlanes(*image, **area, {area + 1, ops.end()}))
        areaPlanesPass(*image, {ops.begin(), area}, **area, {area + 1, ops.end()}, *out);
#endif
    else
        areaPass(*image, {ops.begin(), area}, **area, {area + 1, ops.end()}, *out);
    return out;
}

}  // namespace imaging

#if defined(VELTA_IMAGING_AVX2)
VELTA_AVX512_CODE_END
#endif
