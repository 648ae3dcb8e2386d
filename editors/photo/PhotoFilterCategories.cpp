#include "editors/photo/PhotoFilterCategories.h"

#include <algorithm>
#include <charconv>

#include "model/StoragePaths.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

std::shared_ptr<StickerClass> namedCategory(const std::string& name) {
    auto category = std::make_shared<StickerClass>();
    category->strName = name;
    category->itemType = 2;
    category->progress = 1;
    return category;
}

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
    List list{namedCategory(kEffect)};
    for (auto it = builtIn.rbegin(); it != builtIn.rend(); ++it) list.push_back(namedCategory(*it));
    auto isBuiltIn = [&](const StickerClass& pack) {
        return std::find(builtIn.begin(), builtIn.end(), pack.strName.value_or("")) != builtIn.end();
    };
    for (auto it = catalogue.rbegin(); it != catalogue.rend(); ++it)
        if (*it && (*it)->progress == 1 && !isBuiltIn(**it)) list.push_back(*it);
    for (const auto& pack : catalogue)
        if (pack && pack->progress != 1 && !isBuiltIn(*pack)) list.push_back(pack);
    list.push_back(namedCategory(kStore));
    return list;
}

size_t PhotoFilterCategories::itemCount(const StickerClass& category) {
    const std::string name = category.strName.value_or("");
    if (name == kEffect) return kEffectRows;
    auto folder = packFolder(category);
    if (!folder) return 0;
    std::error_code ec;
    if (!fs::is_directory(*folder / "THUMB", ec)) return 0;
    size_t count = 0;
    for (fs::directory_iterator it(*folder / "THUMB", ec), end; !ec && it != end; it.increment(ec)) {
        auto file = it->path().filename().string();
        if (file != ".DS_Store" && file != "__MACOSX") ++count;
    }
    return count + 1;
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
    // "/<pack>/LUT/<n>.png" without its extension, split at "/".
    std::string stem = fs::path(path).replace_extension().generic_string();
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= stem.size()) {
        size_t slash = stem.find('/', start);
        if (slash == std::string::npos) slash = stem.size();
        parts.push_back(stem.substr(start, slash - start));
        start = slash + 1;
    }
    if (parts.size() < 3 || list.empty()) return std::nullopt;
    const std::string& last = parts.back();
    size_t row = 0;
    auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), row);
    if (ec != std::errc() || end != last.data() + last.size() || row == 0) return std::nullopt;
    Choice choice{std::min(fallbackCategory, list.size() - 1), row};
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->strName == parts[1]) {
            choice.category = i;
            break;
        }
    }
    return choice;
}

}  // namespace velta
