#pragma once
// The colour table of a GIF: at most 255 colours (one index stays free for
// transparency) chosen from the opaque pixels of every frame.
//
// When the frames hold 255 colours or fewer, the table holds exactly those
// and every pixel keeps its colour. Otherwise the colours are split by
// median cut (the box with the widest channel is halved at its
// pixel-weighted median, until there are 255 boxes), each box's colour
// is its pixel-weighted mean, and a pixel takes the table colour nearest
// to it (looked up per 5-bit-per-channel cell, so the search runs once per
// cell).

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace graphics::gif {

constexpr int kMaxPaletteColors = 255;

class GifPalette {
public:
    struct Rgb {
        uint8_t r = 0, g = 0, b = 0;
        bool operator==(const Rgb&) const = default;
    };

    // `counts` maps 0xRRGGBB to how many pixels have that colour.
    explicit GifPalette(const std::unordered_map<uint32_t, uint64_t>& counts);

    const std::vector<Rgb>& colors() const { return colors_; }
    // The table index for a colour 0xRRGGBB.
    uint8_t indexOf(uint32_t rgb);

private:
    uint8_t nearest(uint32_t rgb) const;
    std::vector<Rgb> colors_;
    std::unordered_map<uint32_t, uint8_t> exact_;  // when every colour fits
    bool reduced_ = false;
    std::vector<int16_t> cells_;  // 32768 cells, -1 until looked up
};

}  // namespace graphics::gif
