#pragma once
// The overlay panel's categories, items and blend types.
//
// Category list: the built-in overlay packs, the catalogue's packs and
// "STORE" in the shared order of PackCategoryStrip (no fixed entries).
//
// Items of a pack: row 0 "None", then one per entry of
// Documents/OVERLAY/<pack>/Thumb/ (".DS_Store" and "__MACOSX" not
// counted); none without that folder, and none for "STORE". Item n shows
// Thumb/<n>.png and blends Main/<n>.png over the photo.
//
// Blend types: the strip's 16 names, "ColorBurn" twice (rows 3 and 14 are
// both colour burn).
//
// A draft names the chosen item "/<pack>/Main/<n>.png" (relative to
// Documents/OVERLAY); row 0 is stored as no path. Read back, a pack that
// is not listed falls back to category 1, or 0 when the list holds a
// single pack; a path whose last part is not a whole number of at least 1
// names nothing.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/PackCategoryStrip.h"

namespace velta {

class PhotoOverlayCategories {
public:
    static constexpr const char* kFolder = "OVERLAY";
    static constexpr size_t kTypeCount = 16;

    using List = PackCategoryStrip::List;
    static List build(const std::vector<std::string>& builtIn, const List& catalogue);
    static const std::array<const char*, kTypeCount>& typeNames();

    static bool isPack(const StickerClass& category);
    static size_t itemCount(const StickerClass& category);
    // Documents/OVERLAY/<pack>/Thumb/<row>.png and Main/<row>.png for row >= 1.
    static std::optional<std::filesystem::path> thumbnailFile(const StickerClass& category, size_t row);
    static std::optional<std::filesystem::path> overlayFile(const StickerClass& category, size_t row);

    static std::optional<std::string> draftPath(const std::string& pack, size_t row);
    struct Choice {
        size_t category = 0;
        size_t row = 0;
    };
    static std::optional<Choice> choiceForDraftPath(const List& list, const std::string& path);
};

}  // namespace velta
