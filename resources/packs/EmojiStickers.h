#pragma once
// Stickers rendered from the Noto Color Emoji font (fonts-noto-color-emoji,
// SIL Open Font License) through the graphics layer's text drawing: each
// emoji drawn large, trimmed to its ink and centred on a transparent square.

#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace packs {

class EmojiStickers {
public:
    static constexpr const char* kFontName = "NotoColorEmoji";

    // One sticker per emoji (UTF-8, sequences allowed), side x side pixels.
    // Throws std::runtime_error when the emoji font is not installed or an
    // emoji draws nothing or no colour (a missing glyph).
    static std::vector<graphics::ImagePtr> render(const std::vector<std::string>& emoji, int side);

    // The emoji of the built-in sticker packs.
    static std::vector<std::string> selfieFun();
    static std::vector<std::string> faces();
};

}  // namespace packs
