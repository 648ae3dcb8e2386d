#pragma once
// The photo editor's background categories: "BLUR", "POLKA", "COLOR",
// "UNSPLASH", then the built-in packs, the catalogue's packs and "STORE"
// (the shared rules of BackgroundCategories). The panel starts on "COLOR"
// with the palette's first colour; a draft's pattern whose pack is no
// longer listed falls back to category 3 with the stored item.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/BackgroundCategories.h"

namespace velta {

class PhotoBackgroundCategories {
public:
    static constexpr const char* kBlur = BackgroundCategories::kBlur;
    static constexpr const char* kPolka = BackgroundCategories::kPolka;
    static constexpr const char* kColor = BackgroundCategories::kColor;
    static constexpr const char* kUnsplash = BackgroundCategories::kUnsplash;
    static constexpr const char* kFolder = BackgroundCategories::kFolder;
    static constexpr size_t kStartCategory = 2;  // "COLOR"
    static constexpr size_t kStartRow = 1;       // the palette's first colour
    static constexpr size_t kUnsplashItems = BackgroundCategories::kUnsplashItems;
    static constexpr size_t kDraftFallbackCategory = 3;

    using List = BackgroundCategories::List;
    using Choice = BackgroundCategories::Choice;
    static const BackgroundCategories& rules();

    static List build(const std::vector<std::string>& builtIn, const List& catalogue) {
        return rules().build(builtIn, catalogue);
    }
    static bool isPack(const StickerClass& category) { return rules().isPack(category); }
    static size_t itemCount(const StickerClass& category, size_t paletteSize) {
        return rules().itemCount(category, paletteSize);
    }
    static std::optional<std::filesystem::path> thumbnailFile(const StickerClass& category, size_t row) {
        return rules().thumbnailFile(category, row);
    }
    static std::optional<std::filesystem::path> patternFile(const StickerClass& category, size_t row) {
        return rules().patternFile(category, row);
    }
    static std::string draftPath(const std::string& pack, size_t row) { return BackgroundCategories::draftPath(pack, row); }
    static std::optional<Choice> choiceForDraftPath(const List& list, const std::string& path) {
        return BackgroundCategories::choiceForDraftPath(list, path, kDraftFallbackCategory);
    }
};

}  // namespace velta
