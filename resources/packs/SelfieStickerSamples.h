#pragma once
// The local back end's selfie stickers, drawn here: <root>/selfie-stickers/
// holds each sticker's "<name>.png" and "<name>_Thumb.png" and each
// category's "<name>.png" icon; <root>/selfie-stickers.json is the list the
// "getSelfieSticker" endpoint answers, {"categories": [{"id", "name",
// "Sticker": [...]}]}.
//
// "Frames": "Pink Frame", a fixed overlay (type 1) as wide as the camera
// view (widthScale 1, position {0.5, 0.5}): a 9:16 picture with an opaque
// border of kFrameColor, kFrameBorder of its width thick, clear inside.
// "Faces": "Shades" and "Crown", face-tracked (type 0), sized by the eye
// distance.

#include <filesystem>

#include "platform/graphics/Color.h"

namespace packs {

class SelfieStickerSamples {
public:
    static constexpr const char* kFolder = "selfie-stickers";
    static constexpr double kFrameBorder = 0.08;
    static graphics::Color frameColor() { return graphics::Color::rgba(1, 0, 0.8); }
    // Throws std::runtime_error when a file cannot be written.
    static void write(const std::filesystem::path& root);
};

}  // namespace packs
