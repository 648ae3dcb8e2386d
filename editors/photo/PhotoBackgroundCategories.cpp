#include "editors/photo/PhotoBackgroundCategories.h"

#include <algorithm>

namespace velta {

namespace fs = std::filesystem;

PhotoBackgroundCategories::List PhotoBackgroundCategories::build(const std::vector<std::string>& builtIn,
                                                                 const List& catalogue) {
    return PackCategoryStrip::build({kBlur, kPolka, kColor, kUnsplash}, builtIn, catalogue, 3);
}

bool PhotoBackgroundCategories::isPack(const StickerClass& category) {
    const std::string name = category.strName.value_or("");
    for (const char* fixed : {kBlur, kPolka, kColor, kUnsplash, PackCategoryStrip::kStore})
        if (name == fixed) return false;
    return !name.empty();
}

size_t PhotoBackgroundCategories::itemCount(const StickerClass& category, size_t paletteSize) {
    const std::string name = category.strName.value_or("");
    if (name == kColor) return paletteSize + 1;
    if (name == kUnsplash) return kUnsplashItems;
    if (!isPack(category)) return 0;
    auto thumbs = PackCategoryStrip::packFile(kFolder, name, "Thumb");
    return thumbs ? PackCategoryStrip::countEntries(*thumbs) : 0;
}

std::optional<fs::path> PhotoBackgroundCategories::thumbnailFile(const StickerClass& category, size_t row) {
    if (!isPack(category)) return std::nullopt;
    return PackCategoryStrip::packFile(kFolder, *category.strName, "Thumb/" + std::to_string(row + 1) + ".png");
}

std::optional<fs::path> PhotoBackgroundCategories::patternFile(const StickerClass& category, size_t row) {
    if (!isPack(category)) return std::nullopt;
    return PackCategoryStrip::packFile(kFolder, *category.strName, "Main/" + std::to_string(row + 1) + ".png");
}

std::string PhotoBackgroundCategories::draftPath(const std::string& pack, size_t row) {
    return "/" + pack + "/Main/" + std::to_string(row + 1) + ".png";
}

std::optional<PhotoBackgroundCategories::Choice> PhotoBackgroundCategories::choiceForDraftPath(const List& list,
                                                                                            const std::string& path) {
    auto item = PackCategoryStrip::parseDraftPath(path);
    if (!item || item->number == 0 || list.empty()) return std::nullopt;
    Choice choice{std::min(kDraftFallbackCategory, list.size() - 1), size_t(item->number - 1)};
    if (auto found = PackCategoryStrip::position(list, item->pack)) choice.category = *found;
    return choice;
}

}  // namespace velta
