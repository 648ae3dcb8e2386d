#include "editors/photo/PhotoFilterCategories.h"

#include <algorithm>

#include "kit/PackCategoryStrip.h"
#include "model/StoragePaths.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// Documents/FILTER/<pack>, for a pack whose name is one safe component.
std::optional<fs::path> packFolder(const StickerClass& category) {
    if (!PhotoFilterCategories::isPack(category)) return std::nullopt;
    auto filters = StoragePaths::documents() / "FILTER";
    return StoragePaths::relativePathInside(filters, *category.strName);
}

}  // namespace

bool PhotoFilterCategories::isPack(const StickerClass& category) {
    const std::string name = category.strName.value_or("");
    return !name.empty() && name != kEffect && name != kStore && name != kArtistic;
}

PhotoFilterCategories::List PhotoFilterCategories::build(const std::vector<std::string>& builtIn,
                                                         const List& catalogue) {
    return PackCategoryStrip::build({kEffect}, builtIn, catalogue, 2);
}

size_t PhotoFilterCategories::itemCount(const StickerClass& category) {
    const std::string name = category.strName.value_or("");
    if (name == kEffect) return kEffectRows;
    auto folder = packFolder(category);
    if (!folder) return 0;
    std::error_code ec;
    if (!fs::is_directory(*folder / "THUMB", ec)) return 0;
    return PackCategoryStrip::countEntries(*folder / "THUMB") + 1;
}

std::optional<fs::path> PhotoFilterCategories::lookupFile(const StickerClass& category, size_t row) {
    auto folder = packFolder(category);
    if (!folder || row == 0) return std::nullopt;
    return *folder / "LUT" / (std::to_string(row) + ".png");
}

std::optional<fs::path> PhotoFilterCategories::thumbnailFile(const StickerClass& category, size_t row) {
    auto folder = packFolder(category);
    if (!folder || row == 0) return std::nullopt;
    return *folder / "THUMB" / (std::to_string(row) + ".JPG");
}

std::optional<std::string> PhotoFilterCategories::draftPath(const std::string& categoryName, size_t row) {
    if (row == 0) return std::nullopt;
    return "/" + categoryName + "/LUT/" + std::to_string(row) + ".png";
}

std::optional<PhotoFilterCategories::Choice> PhotoFilterCategories::choiceForDraftPath(const List& list,
                                                                                    const std::string& path,
                                                                                    size_t fallbackCategory) {
    auto item = PackCategoryStrip::parseDraftPath(path);
    if (!item || item->number == 0 || list.empty()) return std::nullopt;
    Choice choice{std::min(fallbackCategory, list.size() - 1), size_t(item->number)};
    if (auto found = PackCategoryStrip::position(list, item->pack)) choice.category = *found;
    return choice;
}

}  // namespace velta
