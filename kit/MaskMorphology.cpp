#include "kit/MaskMorphology.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/ParallelRows.h"

namespace velta {

namespace {

bool cellBelongs(int type, int i, int j, int s) {
    switch (type) {
        case MaskMorphology::Cross: return i == 0 || j == 0;
        case MaskMorphology::Diamond: return std::abs(i) + std::abs(j) <= s;
        case MaskMorphology::Disc: return i * i + j * j <= s * s;
        default: return true;  // the square, and any type number it does not know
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
        plan.maxHalf = std::max(plan.maxHalf, half);
    }
    plan.extent.assign(static_cast<size_t>(std::max(plan.maxHalf, 0)) + 1, 0);
    for (const auto& row : plan.rows)
        for (int r = 0; r <= row.half; ++r) plan.extent[r] = std::max(plan.extent[r], std::abs(row.offset));
    return true;
}

template <bool Grow>
inline uint8_t pick(uint8_t a, uint8_t b) {
    if constexpr (Grow) return a > b ? a : b;
    else return a < b ? a : b;
}

template <bool Grow>
void combineInto(uint8_t* __restrict out, const uint8_t* __restrict in, int n) {
    for (int k = 0; k < n; ++k) out[k] = pick<Grow>(out[k], in[k]);
}

// Running extreme over three neighbours: out[x] = pick(in[x-1], in[x], in[x+1]).
template <bool Grow>
void widenFirst(uint8_t* __restrict out, const uint8_t* __restrict in, int from, int to) {
    for (int x = from; x < to; ++x) out[x] = pick<Grow>(pick<Grow>(in[x - 1], in[x]), in[x + 1]);
}

// One step wider: the run -r..r is the union of -(r-1)..(r-1) about x - 1 and x + 1 (r >= 2).
template <bool Grow>
void widen(uint8_t* __restrict out, const uint8_t* __restrict in, int from, int to) {
    for (int x = from; x < to; ++x) out[x] = pick<Grow>(in[x - 1], in[x + 1]);
}

// A mask with `radius` rows and columns of padding on every side, holding
// the value that never wins (0 growing, 255 shrinking).
struct Padded {
    int width, height, radius, paddedWidth;
    std::vector<uint8_t> bytes;
    Padded(int w, int h, int s, uint8_t pad)
        : width(w), height(h), radius(s), paddedWidth(w + 2 * s),
          bytes(static_cast<size_t>(w + 2 * s) * (h + 2 * s), pad) {}
    // Row y of the mask (-radius <= y < height + radius), from its padded start.
    uint8_t* row(int y) { return bytes.data() + static_cast<size_t>(y + radius) * paddedWidth; }
    const uint8_t* row(int y) const { return bytes.data() + static_cast<size_t>(y + radius) * paddedWidth; }
};

template <bool Grow>
void runBand(const Padded& src, Padded& dst, const Plan& plan, int y0, int y1) {
    const int W = src.width, PW = src.paddedWidth, s = src.radius;
    const int e1 = plan.maxHalf >= 1 ? plan.extent[1] : 0;
    const int first = y0 - e1, rows = (y1 - y0) + 2 * e1;
    std::vector<uint8_t> levelA, levelB;
    if (plan.maxHalf >= 1) {
        levelA.resize(static_cast<size_t>(rows) * PW);
        if (plan.maxHalf >= 2) levelB.resize(levelA.size());
    }
    uint8_t* level = nullptr;  // rows of the current run width, from picture row `first`
    auto levelRow = [&](int r, int y) -> const uint8_t* {
        return r == 0 ? src.row(y) : level + static_cast<size_t>(y - first) * PW;
    };
    bool started = false;
    for (int r = 0; r <= plan.maxHalf; ++r) {
        if (r >= 1) {
            uint8_t* target = (r % 2 == 1) ? levelA.data() : levelB.data();
            const int e = plan.extent[r];
            for (int y = y0 - e; y < y1 + e; ++y) {
                uint8_t* out = target + static_cast<size_t>(y - first) * PW;
                if (r == 1) widenFirst<Grow>(out, src.row(y), 1, PW - 1);
                else widen<Grow>(out, level + static_cast<size_t>(y - first) * PW, r, PW - r);
            }
            level = target;
        }
        for (int y = y0; y < y1; ++y) {
            uint8_t* out = dst.row(y) + s;
            bool rowStarted = started;
            for (const auto& row : plan.rows) {
                if (row.half != r) continue;
                const uint8_t* in = levelRow(r, y + row.offset) + s;
                if (rowStarted) combineInto<Grow>(out, in, W);
                else std::memcpy(out, in, static_cast<size_t>(W));
                rowStarted = true;
            }
        }
        for (const auto& row : plan.rows) started = started || row.half == r;
    }
}

template <bool Grow>
void runPass(const Padded& src, Padded& dst, const Plan& plan) {
    const long long work = static_cast<long long>(src.paddedWidth) * (plan.rows.size() + plan.maxHalf + 1);
    graphics::parallelBands(src.height, work, [&](int y0, int y1) { runBand<Grow>(src, dst, plan, y0, y1); });
}

}  // namespace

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
    if (width < 0 || height < 0 || mask.size() != static_cast<size_t>(width) * height) return {};
    Plan plan;
    if (!makePlan(element, radius, plan)) return {};
    if (iterations <= 0 || mask.empty()) return mask;
    const uint8_t pad = dilate ? 0 : 255;
    if (plan.rows.empty()) return std::vector<uint8_t>(mask.size(), pad);

    Padded a(width, height, radius, pad), b(width, height, radius, pad);
    for (int y = 0; y < height; ++y)
        std::memcpy(a.row(y) + radius, &mask[static_cast<size_t>(y) * width], static_cast<size_t>(width));
    Padded* src = &a;
    Padded* dst = &b;
    for (int pass = 0; pass < iterations; ++pass) {
        if (dilate) runPass<true>(*src, *dst, plan);
        else runPass<false>(*src, *dst, plan);
        std::swap(src, dst);
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(&mask[static_cast<size_t>(y) * width], src->row(y) + radius, static_cast<size_t>(width));
    return mask;
}

}  // namespace velta
