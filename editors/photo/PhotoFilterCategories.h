#pragma once
// The colour filter panel's categories and items.
//
// Category list, in order: "EFFECT"; the built-in filter packs in reverse
// order of their list; the catalogue's installed filter packs (progress 1)
// in reverse catalogue order; the catalogue's other filter packs in
// catalogue order; "STORE". A catalogue pack that is also built in is
// listed once, as built in.
//
// Items of a category: "EFFECT" has 20 (row 0 none, rows 1..19 effects);
// "ARTISTIC" and "STORE" none; a pack has one item per entry of
// Documents/FILTER/<pack>/THUMB/ (".DS_Store" and "__MACOSX" not counted)
// plus row 0, the "None" item; a pack without that folder has none.
// Item n of a pack looks colours up in Documents/FILTER/<pack>/LUT/<n>.png.
//
// A draft names the chosen item "/<category>/LUT/<row>.png" (an effect
// row too, under "EFFECT"); row 0 is stored as no path. Pack names read
// from the catalogue or from a draft are used in paths only when they are
// one safe path component.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/StickerClass.h"

namespace velta {

class PhotoFilterCategories {
public:
    static constexpr const char* kEffect = "EFFECT";
    static constexpr const char* kStore = "STORE";
    static constexpr const char* kArtistic = "ARTISTIC";
    static constexpr size_t kEffectRows = 20;
    // The category in force on a new photo (the first built-in pack).
    static constexpr size_t kStartCategory = 2;

    using List = std::vector<std::shared_ptr<StickerClass>>;
    static List build(const std::vector<std::string>& builtIn, const List& catalogue);

    // Items of the category (see above).
    static size_t itemCount(const StickerClass& category);
    // Documents/FILTER/<pack>/LUT/<row>.png for a pack's row 1 or more.
    static std::optional<std::filesystem::path> lookupFile(const StickerClass& category, size_t row);
    // Documents/FILTER/<pack>/THUMB/<row>.JPG for a pack's row 1 or more.
    static std::optional<std::filesystem::path> thumbnailFile(const StickerClass& category, size_t row);
    static bool isPack(const StickerClass& category);

    // The draft's path of the chosen item; nothing for row 0.
    static std::optional<std::string> draftPath(const std::string& categoryName, size_t row);
    struct Choice {
        size_t category = 0;
        size_t row = 0;
    };
    // The item a draft's path names in `list`. A pack that is not in the
    // list falls back to `fallbackCategory` (kept inside the list) with the
    // stored row; a path that names no row gives nothing.
    static std::optional<Choice> choiceForDraftPath(const List& list, const std::string& path,
                                                    size_t fallbackCategory = 1);
};

}  // namespace velta
