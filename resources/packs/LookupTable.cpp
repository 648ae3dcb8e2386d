/*
 * Samples a colour look into a table picture and recolours other pictures through it. The
 * constructor fills the picture cell by cell, then has the lookup filter convert it to entries_,
 * which apply uses, so results reflect the rounded 8-bit table and not the look function itself.
 */
#include "resources/packs/LookupTable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/imaging/LookupFilter.h"
#include "platform/imaging/Pixels.h"

namespace packs {

LookupTable::LookupTable(const ColorMap& look) {
    picture_ = graphics::Image::create(kSide, kSide);
    if (!picture_) throw std::runtime_error("cannot allocate a lookup table");
    // Rounds to the nearest byte, so 0.5 becomes 128.
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (int y = 0; y < kSide; ++y) {
        uint32_t* row = picture_->row(y);
        for (int x = 0; x < kSide; ++x) {
            RGB c = looks::clamped(look(cellColor(x, y)));
            row[x] = 0xFF000000u | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
        }
    }
    picture_->markDirty();
    // Must follow the fill loop, since the entries are read from the finished pixels.
    entries_ = imaging::LookupFilter::tableFromPicture(*picture_);
    if (entries_.empty()) throw std::runtime_error("the lookup filter refuses the table");
}

RGB LookupTable::cellColor(int x, int y) {
    // Eight tiles per row. Cell (130, 70) is in tile 1 * 8 + 2 = 10 at offset (2, 6), so it stands
    // for red 2/63, green 6/63, blue 10/63.
    int tile = (y / kLevels) * 8 + x / kLevels;
    const double top = kLevels - 1;
    return {(x % kLevels) / top, (y % kLevels) / top, tile / top};
}

graphics::ImagePtr LookupTable::apply(const graphics::Image& source) const {
    // Rows are rewritten in place, so the work is done on a copy and the source stays unchanged.
    auto out = source.copy();
    if (!out) throw std::runtime_error("cannot copy a picture");
    // Four floats per pixel, reused for each row.
    std::vector<float> row(static_cast<size_t>(out->pixelWidth()) * 4);
    for (int y = 0; y < out->pixelHeight(); ++y) {
        imaging::unpackRow(out->row(y), row.data(), out->pixelWidth());
        imaging::LookupFilter::lookupRow(entries_.data(), 1.f, row.data(), out->pixelWidth());
        imaging::packRow(row.data(), out->row(y), out->pixelWidth());
    }
    out->markDirty();
    return out;
}

}  // namespace packs
