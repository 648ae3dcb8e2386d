#pragma once
// Comic-book stickers drawn by code: bursts and speech bubbles with shouted
// words, halftone hearts and stars, lightning. Bold black outlines, flat
// bright colours and a hard offset shadow, on transparent squares.

#include <vector>

#include "platform/graphics/Image.h"

namespace packs {

class PopArtStickers {
public:
    // The word font (League Spartan Black, fonts-league-spartan).
    static constexpr const char* kFontName = "LeagueSpartan-Black";

    // Every sticker, side x side pixels. Throws std::runtime_error when the
    // word font is not installed.
    static std::vector<graphics::ImagePtr> drawAll(int side);
};

}  // namespace packs
