#pragma once
// Writes a finished cut-out sticker as a PNG (transparency kept) into the
// custom-sticker folder, under "customSticker_<8 letters>.png" with the
// letters drawn again while a file of that name exists. The write replaces
// nothing and is checked: nothing when the folder cannot be written or the
// picture cannot be encoded (the reason logged).

#include <filesystem>
#include <optional>

#include "platform/graphics/Image.h"

namespace velta {

class CustomStickerFile {
public:
    static constexpr const char* kFolder = "CUSTOM STICKER";
    static constexpr const char* kBaseName = "customSticker.png";
    static constexpr int kSuffixLength = 8;

    // Documents/"CUSTOM STICKER".
    static std::filesystem::path folder();
    // The written file, or nothing.
    static std::optional<std::filesystem::path> save(const graphics::Image& sticker,
                                                     const std::filesystem::path& folder);
};

}  // namespace velta
