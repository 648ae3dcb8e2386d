/*
 * Recolours pixels through a 64 x 64 x 64 colour table read from a 512 x 512 picture,
 * interpolating between entries and mixing the result with the original by the intensity. The
 * table is kept as floats and, when its values allow, also as packed 8-bit words for the AVX2
 * path, which must match the float path exactly because one row can use both. render also keeps a
 * copy of an input that comes twice in a row, so that a further pass over equal pixels can return
 * the earlier output.
 */
#include "platform/imaging/LookupFilter.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/foundation/Log.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/PixelsAvx2.h"

namespace imaging {

void LookupFilter::setIntensity(double value) { intensity_ = std::clamp(value, 0.0, 1.0); }

// The picture holds 8 x 8 tiles of 64 x 64 pixels: red runs across a tile, green down it, and blue
// selects the tile. Pixel (130, 70) is in tile 1 * 8 + 2 = 10 with r = 2 and g = 6, so it becomes
// entry (10 * 64 + 6) * 64 + 2 = 41346. An empty result means the size is wrong, and render
// refuses such a table.
std::vector<float> LookupFilter::tableFromPicture(const graphics::Image& table) {
    if (table.pixelWidth() != 512 || table.pixelHeight() != 512) return {};
    cairo_surface_flush(table.surface());
    std::vector<float> out(64 * 64 * 64 * 4);
    std::vector<float> row(512 * 4);
    for (int py = 0; py < 512; ++py) {
        unpackRow(table.row(py), row.data(), 512);
        int g = py % 64, tileRow = py / 64;
        for (int px = 0; px < 512; ++px) {
            int q = tileRow * 8 + px / 64, r = px % 64;
            float* e = &out[((static_cast<size_t>(q) * 64 + g) * 64 + r) * 4];
            e[0] = row[px * 4];
            e[1] = row[px * 4 + 1];
            e[2] = row[px * 4 + 2];
            // The fourth float pads each entry so that the SSE2 path can load it as one register.
            e[3] = 0.f;
        }
    }
    return out;
}

namespace {

#if defined(VELTA_IMAGING_AVX2)
// Corner offsets (in entries) of eight pixels inside a tile, with the
// pixels' fractions: entry (q, g, r) is at (q 64 + g) 64 + r; the corners
// at r0 + 1 follow those at r0.
struct Corners8 {
    __m256i x0, y0, y1;
    __m256 fr, fg;
};

// Channel c of an entry as the float table holds it.
[[gnu::target("avx2")]] inline __m256 level8(__m256i words, int c) {
    const __m256i byte = _mm256_and_si256(_mm256_srli_epi32(words, 8 * c), _mm256_set1_epi32(0xff));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(byte), _mm256_set1_ps(1.f / 255.f));
}

// Entries e and e + 1 of the table (the corners at r0 and r0 + 1 of a
// row). The last entry has no entry after it: there both are the last,
// which is what is used (r0 = 63 only where the fraction is 0).
[[gnu::target("avx2")]] inline void cornerPair8(const uint32_t* levels, __m256i e, __m256i& at, __m256i& next) {
    const __m256i last = _mm256_set1_epi32(64 * 64 * 64 - 1);
    const __m256i isLast = _mm256_cmpeq_epi32(e, last);
    // For the last entry the pair is read one entry earlier, so the gather stays inside the table;
    // the last entry then arrives in `next` and the blend copies it to `at`.
    gatherPairs8(levels, _mm256_sub_epi32(e, _mm256_and_si256(isLast, _mm256_set1_epi32(1))), at, next);
    at = _mm256_blendv_epi8(at, next, isLast);
}

// Tile q sampled bilinearly, as the four-float path does it. Where
// r0 = 63 the fraction is 0 and the entry after r0 does not count.
[[gnu::target("avx2")]] inline void sampleTile8(const uint32_t* levels, const Corners8& k, __m256i q, __m256 out[3]) {
    // A tile has 64 * 64 = 4096 entries, hence the shift by 12.
    const __m256i base = _mm256_slli_epi32(q, 12);
    __m256i w00, w01, w10, w11;
    cornerPair8(levels, _mm256_add_epi32(_mm256_add_epi32(base, k.y0), k.x0), w00, w01);
    cornerPair8(levels, _mm256_add_epi32(_mm256_add_epi32(base, k.y1), k.x0), w10, w11);
    for (int c = 0; c < 3; ++c)
        out[c] = mix8(mix8(level8(w00, c), level8(w01, c), k.fr), mix8(level8(w10, c), level8(w11, c), k.fr), k.fg);
}

// Eight pixels a step, each corner fetched as one word by a gather: lane
// for lane the arithmetic of the four-float path in lookupRow, so the
// results are the same (a NaN reads as 0). Returns the pixels done.
[[gnu::target("avx2")]] int lookupRowAvx2(const uint32_t* levels, float intensity, float* p, int count) {
    const __m256 steps = _mm256_set1_ps(63.f), vi = _mm256_set1_ps(intensity), one = _mm256_set1_ps(1.f);
    const __m256i last = _mm256_set1_epi32(63), next = _mm256_set1_epi32(1);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 px = loadPixels8(p + 4 * i);
        // Clamping comes first because these values become table indices: it keeps them in 0..63.
        const __m256 r = _mm256_mul_ps(clamp01x8(px.r), steps), g = _mm256_mul_ps(clamp01x8(px.g), steps);
        const __m256 b = _mm256_mul_ps(clamp01x8(px.b), steps);
        const __m256i r0 = _mm256_cvttps_epi32(r), g0 = _mm256_cvttps_epi32(g), b0 = _mm256_cvttps_epi32(b);
        const __m256i g1 = _mm256_min_epi32(_mm256_add_epi32(g0, next), last);
        const __m256i b1 = _mm256_min_epi32(_mm256_add_epi32(b0, next), last);
        const Corners8 k{r0, _mm256_slli_epi32(g0, 6), _mm256_slli_epi32(g1, 6),
                         _mm256_sub_ps(r, _mm256_cvtepi32_ps(r0)), _mm256_sub_ps(g, _mm256_cvtepi32_ps(g0))};
        const __m256 fb = _mm256_sub_ps(b, _mm256_cvtepi32_ps(b0)), rest = _mm256_sub_ps(one, fb);
        // Where the blue fraction is 0 the upper tile is left out, matching the fb != 0 test in
        // the float path.
        const __m256 between = _mm256_cmp_ps(fb, _mm256_setzero_ps(), _CMP_NEQ_UQ);
        __m256 lowerTile[3], upperTile[3], looked[3];
        sampleTile8(levels, k, b0, lowerTile);
        sampleTile8(levels, k, b1, upperTile);
        for (int c = 0; c < 3; ++c) {
            const __m256 lower = _mm256_mul_ps(rest, lowerTile[c]);
            looked[c] = _mm256_blendv_ps(lower, _mm256_add_ps(lower, _mm256_mul_ps(fb, upperTile[c])), between);
        }
        px.r = mix8(px.r, looked[0], vi);
        px.g = mix8(px.g, looked[1], vi);
        px.b = mix8(px.b, looked[2], vi);
        storePixels8(px, p + 4 * i);
    }
    return i;
}
#endif

}  // namespace

// Packs each entry into one word, red in the low byte. The result is empty unless every colour is
// exactly a level times 1 / 255, since the words could not reproduce the table otherwise; callers
// then use the floats alone.
std::vector<uint32_t> LookupFilter::levelsFromTable(const std::vector<float>& table) {
    std::vector<uint32_t> out(table.size() / 4);
    for (size_t e = 0; e < out.size(); ++e) {
        uint32_t word = 0;
        for (int c = 0; c < 3; ++c) {
            const float v = table[4 * e + static_cast<size_t>(c)];
            const float level = std::round(clamp01(v) * 255.f);
            // The product is the one level8 computes, so an exact comparison is right here. A
            // value of 0.5 rounds to level 128, which reads back as about 0.502, and the whole
            // table is turned down.
            if (static_cast<float>(level) * (1.f / 255.f) != v) return {};
            word |= static_cast<uint32_t>(level) << (8 * c);
        }
        out[e] = word;
    }
    return out;
}

void LookupFilter::lookupRow(const float* table, const uint32_t* levels, float intensity, float* rgba, int count) {
    int done = 0;
#if defined(VELTA_IMAGING_AVX2)
    if (levels && hasAvx2()) done = lookupRowAvx2(levels, intensity, rgba, count);
#else
    (void)levels;
#endif
    // The float path takes what the vector path left: of 21 pixels, 16 are done in eights and 5
    // remain here. Without levels or AVX2 it does the whole row.
    lookupRow(table, intensity, rgba + 4 * done, count - done);
}

void LookupFilter::lookupRow(const float* table, float intensity, float* p, int count) {
    for (int i = 0; i < count; ++i) {
        float* q = p + 4 * i;
        // Scales 0..1 onto the 63 steps between 64 entries. A blue of 0.5 gives 31.5, so tiles 31
        // and 32 count half each.
        float r = clamp01(q[0]) * 63.f, g = clamp01(q[1]) * 63.f, b = clamp01(q[2]) * 63.f;
        int r0 = static_cast<int>(r), g0 = static_cast<int>(g), b0 = static_cast<int>(b);
        float fr = r - r0, fg = g - g0, fb = b - b0;
        // At full value the index is 63 and the fraction 0, so the clamped neighbour is the same
        // entry and nothing beyond the table is read.
        int r1 = std::min(r0 + 1, 63), g1 = std::min(g0 + 1, 63), b1 = std::min(b0 + 1, 63);
#if defined(__SSE2__)
        // Entries are (r, g, b, 0): one register per corner, the same
        // arithmetic as the scalar form below.
        auto tile = [&](int q) {
            const float* t = table + static_cast<size_t>(q) * 64 * 64 * 4;
            __m128 t00 = _mm_loadu_ps(t + (g0 * 64 + r0) * 4), t01 = _mm_loadu_ps(t + (g0 * 64 + r1) * 4);
            __m128 t10 = _mm_loadu_ps(t + (g1 * 64 + r0) * 4), t11 = _mm_loadu_ps(t + (g1 * 64 + r1) * 4);
            __m128 vr = _mm_set1_ps(fr), vg = _mm_set1_ps(fg);
            __m128 top = _mm_add_ps(t00, _mm_mul_ps(_mm_sub_ps(t01, t00), vr));
            __m128 bottom = _mm_add_ps(t10, _mm_mul_ps(_mm_sub_ps(t11, t10), vr));
            return _mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bottom, top), vg));
        };
        __m128 looked = _mm_mul_ps(_mm_set1_ps(1.f - fb), tile(b0));
        if (fb != 0.f) looked = _mm_add_ps(looked, _mm_mul_ps(_mm_set1_ps(fb), tile(b1)));
        // Four floats because the store writes a full register; the fourth is not used.
        float out[4];
        _mm_storeu_ps(out, looked);
#else
        float out[3] = {0, 0, 0};
        const int bs[2] = {b0, b1};
        const float bw[2] = {1.f - fb, fb};
        for (int k = 0; k < 2; ++k) {
            if (bw[k] == 0.f) continue;
            const float* t = table + static_cast<size_t>(bs[k]) * 64 * 64 * 4;
            const float* t00 = t + (g0 * 64 + r0) * 4;
            const float* t01 = t + (g0 * 64 + r1) * 4;
            const float* t10 = t + (g1 * 64 + r0) * 4;
            const float* t11 = t + (g1 * 64 + r1) * 4;
            for (int c = 0; c < 3; ++c) {
                float top = mix(t00[c], t01[c], fr), bottom = mix(t10[c], t11[c], fr);
                out[c] += bw[k] * mix(top, bottom, fg);
            }
        }
#endif
        // The mix starts from the original colour, not the clamped one used for the lookup, and
        // alpha is left alone.
        q[0] = mix(q[0], out[0], intensity);
        q[1] = mix(q[1], out[1], intensity);
        q[2] = mix(q[2], out[2], intensity);
    }
}

namespace {

// Compares row by row over the pixel bytes only, so differing strides or row padding do not
// matter.
bool samePixels(const graphics::Image& a, const graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    const size_t rowBytes = static_cast<size_t>(a.pixelWidth()) * sizeof(uint32_t);
    // The flag lets other bands stop early. Relaxed reads are enough, as seeing it late costs only
    // some extra comparing.
    std::atomic<bool> same{true};
    parallelRows(a.pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1 && same.load(std::memory_order_relaxed); ++y)
            if (std::memcmp(a.row(y), b.row(y), rowBytes) != 0) same = false;
    });
    return same;
}

}  // namespace

// True when `reuse` still holds the right answer: it is the latest render, made at the same
// intensity, and the input equals the kept copy. Pixels are compared rather than pointers, so a
// picture redrawn in place is noticed. The table needs no check because render drops the copy when
// the table changes.
bool LookupFilter::keptOutputFits(const graphics::Image& input, const graphics::ImagePtr& reuse) const {
    if (!keptInput_ || keptIntensity_ != intensity_ || !holdsLatestRender(reuse)) return false;
    if (reuse->pixelWidth() != input.pixelWidth() || reuse->pixelHeight() != input.pixelHeight()) return false;
    return samePixels(input, *keptInput_);
}

// If the copy cannot be allocated, keptInput_ stays null and the next pass simply renders in full.
void LookupFilter::keepInput(const graphics::Image& input) {
    if (!keptInput_ || keptInput_->pixelWidth() != input.pixelWidth() ||
        keptInput_->pixelHeight() != input.pixelHeight())
        keptInput_ = graphics::Image::create(input.pixelWidth(), input.pixelHeight());
    if (!keptInput_) return;
    const size_t rowBytes = static_cast<size_t>(input.pixelWidth()) * sizeof(uint32_t);
    parallelRows(input.pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) std::memcpy(keptInput_->row(y), input.row(y), rowBytes);
    });
    // Set after the copy is complete; until then the -1 from render keeps the copy from matching.
    keptIntensity_ = intensity_;
}

graphics::ImagePtr LookupFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& input = inputs[0];
    const auto& tablePicture = inputs[1];
    // A table picture is parsed once, when it arrives.
    if (tablePicture != tableSource_) {
        // Remembered even when the table is refused, so the same bad picture is parsed and logged
        // once. The test is by pointer: new pixels drawn into the same picture are not picked up.
        tableSource_ = tablePicture;
        table_ = tableFromPicture(*tablePicture);
        levels_ = levelsFromTable(table_);
        // The earlier output was made with the old table, so it must not be returned again.
        keptInput_ = nullptr;
        refused_ = table_.empty();
        if (refused_)
            foundation::logf("Lookup table refused: it is %d x %d pixels, not 512 x 512",
                             tablePicture->pixelWidth(), tablePicture->pixelHeight());
    }
    if (refused_ || intensity_ == 0) return input;
    const RowReader rows = inputRows(input);
    cairo_surface_flush(input->surface());
    // With kernels pending, the rows read differ from the stored pixels, so comparing stored
    // pixels would prove nothing.
    const bool still = !rows.hasKernels();
    if (still && keptOutputFits(*input, reuse)) {
        return outputLike(*input, reuse);  // with this input's scale and orientation
    }
    // Pictures are kept only once they come again: a one-off pass copies nothing.
    const bool again = still && lastInput_.lock() == input;
    // For one unchanging picture, the first pass only notes it, the second renders and copies it,
    // and the third can return the kept output. The weak reference does not keep the picture
    // alive, and once expired it matches no new one.
    lastInput_ = input;
    if (!again) keptInput_ = nullptr;
    // The output may be about to be overwritten, so the kept state is made invalid first.
    // Intensities are clamped to 0..1, so -1 matches none, even if the pass ends early.
    keptIntensity_ = -1;
    auto out = outputLike(*input, reuse);
    if (!out) return nullptr;
    const int w = input->pixelWidth();
    const float intensity = static_cast<float>(intensity_);
    const float* table = table_.data();
    const uint32_t* levels = levels_.empty() ? nullptr : levels_.data();
    parallelRows(input->pixelHeight(), [&](int y0, int y1) {
        thread_local std::vector<float> row;
        // The buffer outlives the call on its thread, so it is sized again for this picture's
        // width.
        row.resize(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            rows.read(y, row.data());
            lookupRow(table, levels, intensity, row.data(), w);
            packRow(row.data(), out->row(y), w);
        }
    });
    out->markDirty();
    if (again) keepInput(*input);
    return out;
}

}  // namespace imaging
