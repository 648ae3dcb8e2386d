/*
 * Supplies the overlay panel with its categories, item counts, files and blend names, and turns a
 * chosen item into a draft path and back. PackCategoryStrip does the shared work of ordering the
 * list, forming pack paths and parsing drafts. A pack's item count comes from its folder at the
 * time of the call, so it can change once the pack is installed.
 */
#include "editors/photo/PhotoOverlayCategories.h"

#include <algorithm>

namespace velta {

namespace fs = std::filesystem;

PhotoOverlayCategories::List PhotoOverlayCategories::build(const std::vector<std::string>& builtIn,
                                                           const List& catalogue) {
    // 5 is also the itemType for which packInstalled() refreshes the overlay panel.
    return PackCategoryStrip::build({}, builtIn, catalogue, 5);
}

const std::array<const char*, PhotoOverlayCategories::kTypeCount>& PhotoOverlayCategories::typeNames() {
    // The position is the blend-type row, so reordering the names would label rows with the wrong
    // blend.
    static const std::array<const char*, kTypeCount> names = {
        "Dissolve", "Darken",     "Multiply", "ColorBurn",  "Lighten",    "Screen",    "ColorDodge", "Overlay",
        "SoftLight", "HardLight", "Difference", "Exclusion", "Hue",       "Saturation", "ColorBurn", "Luminosity",
    };
    return names;
}

bool PhotoOverlayCategories::isPack(const StickerClass& category) {
    const std::string name = category.strName.value_or("");
    return !name.empty() && name != PackCategoryStrip::kStore;
}

size_t PhotoOverlayCategories::itemCount(const StickerClass& category) {
    if (!isPack(category)) return 0;
    auto thumbs = PackCategoryStrip::packFile(kFolder, *category.strName, "Thumb");
    // With an error code, is_directory() reports a failed lookup as false instead of throwing. A
    // folder with 12 counted entries gives 13 items, the extra one being "None".
    std::error_code ec;
    if (!thumbs || !fs::is_directory(*thumbs, ec)) return 0;
    return PackCategoryStrip::countEntries(*thumbs) + 1;
}

std::optional<fs::path> PhotoOverlayCategories::thumbnailFile(const StickerClass& category, size_t row) {
    if (!isPack(category) || row == 0) return std::nullopt;
    return PackCategoryStrip::packFile(kFolder, *category.strName, "Thumb/" + std::to_string(row) + ".png");
}

std::optional<fs::path> PhotoOverlayCategories::overlayFile(const StickerClass& category, size_t row) {
    if (!isPack(category) || row == 0) return std::nullopt;
    return PackCategoryStrip::packFile(kFolder, *category.strName, "Main/" + std::to_string(row) + ".png");
}

std::optional<std::string> PhotoOverlayCategories::draftPath(const std::string& pack, size_t row) {
    if (row == 0) return std::nullopt;
    return "/" + pack + "/Main/" + std::to_string(row) + ".png";
}

std::optional<PhotoOverlayCategories::Choice> PhotoOverlayCategories::choiceForDraftPath(const List& list,
                                                                                      const std::string& path) {
    auto item = PackCategoryStrip::parseDraftPath(path);
    if (!item || item->number == 0 || list.empty()) return std::nullopt;
    // Without the named pack: category 1, or 0 when only one pack is listed.
    size_t packs = size_t(std::count_if(list.begin(), list.end(), [](const auto& entry) {
        return entry && isPack(*entry);
    }));
    // Packs are counted rather than entries because "STORE" is listed too: one pack plus "STORE"
    // gives 0, three packs give 1. More than one pack means index 1 exists.
    Choice choice{packs > 1 ? size_t(1) : size_t(0), size_t(item->number)};
    if (auto found = PackCategoryStrip::position(list, item->pack)) choice.category = *found;
    return choice;
}

}  // namespace velta
