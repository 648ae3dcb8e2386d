#include "kit/BackgroundCategories.h"

#include <algorithm>

#include "kit/StoreMatirialDownloadView.h"

namespace velta {

namespace fs = std::filesystem;

BackgroundCategories::List BackgroundCategories::build(const std::vector<std::string>& builtIn,
                                                       const List& catalogue) const {
    return PackCategoryStrip::build(fixed_, builtIn, catalogue, kItemType);
}

bool BackgroundCategories::isFixed(const std::string& name) const {
    return std::find(fixed_.begin(), fixed_.end(), name) != fixed_.end();
}

bool BackgroundCategories::isPack(const StickerClass& category) const {
    const std::string name = category.strName.value_or("");
    return !name.empty() && name != PackCategoryStrip::kStore && !isFixed(name);
}

size_t BackgroundCategories::itemCount(const StickerClass& category, size_t paletteSize) const {
    const std::string name = category.strName.value_or("");
    if (isPack(category)) {
        auto thumbs = PackCategoryStrip::packFile(kFolder, name, "Thumb");
        return thumbs ? PackCategoryStrip::countEntries(*thumbs) : 0;
    }
    if (name == kColor && isFixed(name)) return paletteSize + 1;
    if (name == kUnsplash && isFixed(name)) return kUnsplashItems;
    return 0;
}

std::optional<fs::path> BackgroundCategories::thumbnailFile(const StickerClass& category, size_t row) const {
    if (!isPack(category)) return std::nullopt;
    return PackCategoryStrip::packFile(kFolder, *category.strName, "Thumb/" + std::to_string(row + 1) + ".png");
}

std::optional<fs::path> BackgroundCategories::patternFile(const StickerClass& category, size_t row) const {
    if (!isPack(category)) return std::nullopt;
    return PackCategoryStrip::packFile(kFolder, *category.strName, "Main/" + std::to_string(row + 1) + ".png");
}

std::string BackgroundCategories::fixedPicture(const std::string& name) const {
    if (name != PackCategoryStrip::kStore && !isFixed(name)) return "";
    static const std::pair<const char*, const char*> kPictures[] = {
        {PackCategoryStrip::kStore, "StoreThumb"}, {kBlur, "BlurBackground"}, {kPolka, "PolkaBackground"},
        {kUnsplash, "UnsplashBackground"},         {kColor, "ColorBackground"},
    };
    for (const auto& [entry, picture] : kPictures)
        if (name == entry) return picture;
    return "";
}

bool BackgroundCategories::selectCategory(const List& list, size_t row, size_t& shown, StoreMatirialDownloadView& card,
                                          ui::CollectionView& categories, ui::CollectionView& items,
                                          const std::function<void()>& openStore,
                                          const std::function<void(const StickerClass&)>& entered) const {
    if (row >= list.size() || !list[row]) return false;
    card.setHidden(true);
    const auto entry = list[row];
    if (entry->strName.value_or("") == PackCategoryStrip::kStore) {
        if (openStore) openStore();
        return false;
    }
    shown = row;
    if (entered) entered(*entry);
    if (isPack(*entry) && entry->progress < 1) {
        card.setSticker(entry);
        card.setHidden(false);
    }
    items.setContentOffset({0, 0});
    categories.reloadData();
    items.reloadData();
    return true;
}

std::string BackgroundCategories::draftPath(const std::string& pack, size_t row) {
    return "/" + pack + "/Main/" + std::to_string(row + 1) + ".png";
}

std::optional<BackgroundCategories::Choice> BackgroundCategories::choiceForDraftPath(const List& list,
                                                                                   const std::string& path,
                                                                                   size_t fallback) {
    auto item = PackCategoryStrip::parseDraftPath(path);
    if (!item || item->number == 0 || list.empty()) return std::nullopt;
    Choice choice{std::min(fallback, list.size() - 1), size_t(item->number - 1), false};
    if (auto found = PackCategoryStrip::position(list, item->pack)) {
        choice.category = *found;
        choice.listed = true;
    }
    return choice;
}

}  // namespace velta
