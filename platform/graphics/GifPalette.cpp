/*
 * Turns a histogram of colours into a table of at most 255 and answers which entry a pixel's
 * colour takes. The constructor settles the mode: few colours fill exact_, while more are sorted
 * into boxes that are split in place over one shared array and then averaged. indexOf follows that
 * choice, searching the table through nearest and remembering the result per cell in reduced mode.
 * Because it fills that memory as it goes, indexOf is not const, and one palette must not be used
 * from several threads at once.
 */
#include "platform/graphics/GifPalette.h"

#include <algorithm>
#include <tuple>

namespace graphics::gif {

namespace {

struct Entry {
    uint8_t c[3];
    uint64_t count;
};

// A half-open range of the shared entries array. Boxes do not overlap, so sorting inside one
// leaves the others intact.
struct Box {
    size_t begin, end;  // range of entries
    int channel = 0;
    int range = 0;
};

void measure(Box& box, const std::vector<Entry>& entries) {
    uint8_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], entries[i].c[k]);
            hi[k] = std::max(hi[k], entries[i].c[k]);
        }
    // Starting at -1 lets a box of a single colour, whose ranges are 0, still choose a channel. On
    // a tie the earlier channel wins.
    box.range = -1;
    for (int k = 0; k < 3; ++k)
        if (hi[k] - lo[k] > box.range) {
            box.range = hi[k] - lo[k];
            box.channel = k;
        }
}

// Halves the box at the pixel-weighted median of its widest channel.
Box split(Box& box, std::vector<Entry>& entries) {
    // Needs a box of at least two entries; both halves then hold at least one.
    int k = box.channel;
    std::sort(entries.begin() + static_cast<long>(box.begin), entries.begin() + static_cast<long>(box.end),
              [k](const Entry& a, const Entry& b) { return a.c[k] < b.c[k]; });
    uint64_t total = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += entries[i].count;
    uint64_t running = 0;
    size_t cut = box.begin + 1;
    // Stops one entry short of the end so the upper half is never empty. Counts 6, 3, 1 cut after
    // the first entry (12 >= 10); counts 1, 1, 8 never reach half and cut before the last.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
        running += entries[i].count;
        cut = i + 1;
        if (running * 2 >= total) break;
    }
    Box upper{cut, box.end};
    box.end = cut;
    measure(box, entries);
    measure(upper, entries);
    return upper;
}

GifPalette::Rgb meanOf(const Box& box, const std::vector<Entry>& entries) {
    uint64_t sum[3] = {0, 0, 0}, n = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        for (int k = 0; k < 3; ++k) sum[k] += entries[i].c[k] * entries[i].count;
        n += entries[i].count;
    }
    // Adding n / 2 rounds to nearest: one pixel of 10 and two of 20 give (50 + 1) / 3 = 17. A box
    // is never empty, so n is not zero.
    auto avg = [&](int k) { return static_cast<uint8_t>((sum[k] + n / 2) / n); };
    return {avg(0), avg(1), avg(2)};
}

// Packs the top five bits of each channel into 15 bits: 0xFF8040 has 31, 16 and 8, giving cell
// 0x7E08.
uint32_t cellOf(uint32_t rgb) { return ((rgb >> 9) & 0x7c00) | ((rgb >> 6) & 0x3e0) | ((rgb >> 3) & 0x1f); }

}  // namespace

GifPalette::GifPalette(const std::unordered_map<uint32_t, uint64_t>& counts) {
    std::vector<Entry> entries;
    entries.reserve(counts.size());
    for (const auto& [rgb, n] : counts)
        entries.push_back({{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)}, n});
    // A fixed order, so the same pictures always give the same file.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.c[0], a.c[1], a.c[2]) < std::tie(b.c[0], b.c[1], b.c[2]);
    });
    if (entries.size() <= kMaxPaletteColors) {
        for (const Entry& e : entries) {
            exact_[(uint32_t(e.c[0]) << 16) | (uint32_t(e.c[1]) << 8) | e.c[2]] = static_cast<uint8_t>(colors_.size());
            colors_.push_back({e.c[0], e.c[1], e.c[2]});
        }
        return;
    }
    reduced_ = true;
    std::vector<Box> boxes{{0, entries.size()}};
    measure(boxes[0], entries);
    while (boxes.size() < kMaxPaletteColors) {
        // Boxes that can still be split rank above single-colour ones, then the wider range wins.
        // If the winner holds one entry, no box can be split, and the loop ends.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            bool aSplits = a.end - a.begin > 1, bSplits = b.end - b.begin > 1;
            if (aSplits != bSplits) return !aSplits;
            return a.range < b.range;
        });
        if (widest->end - widest->begin < 2) break;
        Box upper = split(*widest, entries);
        // Pushed only after the split is finished, since growing the vector may invalidate
        // `widest`.
        boxes.push_back(upper);
    }
    for (const Box& box : boxes) colors_.push_back(meanOf(box, entries));
    cells_.assign(1 << 15, -1);
}

uint8_t GifPalette::nearest(uint32_t rgb) const {
    int r = int(rgb >> 16 & 0xff), g = int(rgb >> 8 & 0xff), b = int(rgb & 0xff);
    // Larger than any possible distance (3 * 255 * 255 = 195075), so the first entry is always
    // taken; ties keep the lower index.
    int best = 0, bestDistance = 1 << 30;
    for (size_t i = 0; i < colors_.size(); ++i) {
        int dr = r - colors_[i].r, dg = g - colors_[i].g, db = b - colors_[i].b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return static_cast<uint8_t>(best);
}

uint8_t GifPalette::indexOf(uint32_t rgb) {
    if (!reduced_) {
        auto it = exact_.find(rgb);
        return it != exact_.end() ? it->second : nearest(rgb);
    }
    uint32_t cell = cellOf(rgb);
    if (cells_[cell] < 0) {
        // The cell's centre stands for every colour in it.
        uint32_t centre = ((cell >> 10 & 0x1f) << 19 | 0x40000) | ((cell >> 5 & 0x1f) << 11 | 0x400) |
                          ((cell & 0x1f) << 3 | 0x4);
        // For cell 0x7E08 the centre is 0xFC8444. Its answer is kept for later colours of the same
        // cell.
        cells_[cell] = nearest(centre);
    }
    return static_cast<uint8_t>(cells_[cell]);
}

}  // namespace graphics::gif
