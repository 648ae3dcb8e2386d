#pragma once
// The background panel's categories and items.
//
// Category list: "BLUR", "POLKA", "COLOR", "UNSPLASH", then the built-in
// background packs, the catalogue's packs and "STORE" in the shared order
// of PackCategoryStrip.
//
// Items: "BLUR", "POLKA" and "STORE" none; "UNSPLASH" 10 (row 0 the search,
// rows 1..9 the stock photos "PhotoBg<n>"); "COLOR" the palette's size + 1
// (row 0 the colour sheet, row n palette colour n - 1); a pack one item per
// entry of Documents/BORDER/<pack>/Thumb/ (".DS_Store" and "__MACOSX" not
// counted), none without that folder. Item k of a pack shows Thumb/<k+1>.png
// and lays Main/<k+1>.png as the pattern.
//
// A draft names a pattern "/<pack>/Main/<k+1>.png" (relative to
// Documents/BORDER). Read back, a pack that is not listed falls back to
// category 3 with the stored item; a path whose last part is not a whole
// number of at least 1 names nothing.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/PackCategoryStrip.h"

namespace velta {

class PhotoBackgroundCategories {
public:
    static constexpr const char* kBlur = "BLUR";
    static constexpr const char* kPolka = "POLKA";
    static constexpr const char* kColor = "COLOR";
    static constexpr const char* kUnsplash = "UNSPLASH";
    static constexpr const char* kFolder = "BORDER";
    static constexpr size_t kStartCategory = 2;  // "COLOR"
    static constexpr size_t kStartRow = 1;       // the palette's first colour
    static constexpr size_t kUnsplashItems = 10;
    static constexpr size_t kDraftFallbackCategory = 3;

    using List = PackCategoryStrip::List;
    static List build(const std::vector<std::string>& builtIn, const List& catalogue);

    // A pattern pack (not a fixed entry, not "STORE").
    static bool isPack(const StickerClass& category);
    static size_t itemCount(const StickerClass& category, size_t paletteSize);
    // Documents/BORDER/<pack>/Thumb/<row+1>.png and Main/<row+1>.png.
    static std::optional<std::filesystem::path> thumbnailFile(const StickerClass& category, size_t row);
    static std::optional<std::filesystem::path> patternFile(const StickerClass& category, size_t row);

    static std::string draftPath(const std::string& pack, size_t row);
    struct Choice {
        size_t category = 0;
        size_t row = 0;
    };
    static std::optional<Choice> choiceForDraftPath(const List& list, const std::string& path);
};

}  // namespace velta
