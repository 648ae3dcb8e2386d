/*
 * Decides what the filter panel shows for a category and how a choice travels through a draft.
 * PackCategoryStrip builds the list and parses draft paths, FilterPackFiles finds the files on
 * disk, and the rule for which names count as packs is kept here. The class holds no state, so a
 * saved row is matched against whatever list the caller passes in.
 */
#include "editors/photo/PhotoFilterCategories.h"

#include <algorithm>

#include "kit/FilterPackFiles.h"
#include "kit/PackCategoryStrip.h"

namespace velta {

namespace fs = std::filesystem;

bool PhotoFilterCategories::isPack(const StickerClass& category) {
    const std::string name = category.strName.value_or("");
    return !name.empty() && name != kEffect && name != kStore && name != kArtistic;
}

PhotoFilterCategories::List PhotoFilterCategories::build(const std::vector<std::string>& builtIn,
                                                         const List& catalogue) {
    return PackCategoryStrip::build({kEffect}, builtIn, catalogue, 2);
}

// A pack's files are FilterPackFiles'; "EFFECT" has its own rows.
size_t PhotoFilterCategories::itemCount(const StickerClass& category) {
    const std::string name = category.strName.value_or("");
    // Tested before isPack(), which rejects "EFFECT" too and would give it 0 items.
    if (name == kEffect) return kEffectRows;
    return isPack(category) ? FilterPackFiles::filterCount(name) : 0;
}

std::optional<fs::path> PhotoFilterCategories::lookupFile(const StickerClass& category, size_t row) {
    // This also guards the dereference below: a missing strName reads as empty and is refused.
    if (!isPack(category)) return std::nullopt;
    return FilterPackFiles::lookupFile(*category.strName, row);
}

std::optional<fs::path> PhotoFilterCategories::thumbnailFile(const StickerClass& category, size_t row) {
    if (!isPack(category)) return std::nullopt;
    return FilterPackFiles::thumbnailFile(*category.strName, row);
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
    // The empty-list test above keeps size() - 1 from wrapping. In a list of 3 a fallback of 5
    // becomes 2, and a listed pack then replaces it.
    Choice choice{std::min(fallbackCategory, list.size() - 1), size_t(item->number)};
    if (auto found = PackCategoryStrip::position(list, item->pack)) choice.category = *found;
    return choice;
}

}  // namespace velta
