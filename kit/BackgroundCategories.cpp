/*
 * Supplies the background picker with its category list, cell contents and pack file paths. A
 * category is the store entry, one of this object's fixed names, or a pack, and that distinction
 * decides where pictures and item counts come from. Selecting a category updates the caller's
 * `shown` index, which the cell and count methods then take as an argument. Draft paths turn a
 * chosen pack item into text and back.
 */
#include "kit/BackgroundCategories.h"

#include <algorithm>

#include "kit/PackCategoryCells.h"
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

// Whatever has a name and is neither the store nor fixed counts as a pack, so the result depends
// on this object's fixed_ list.
bool BackgroundCategories::isPack(const StickerClass& category) const {
    const std::string name = category.strName.value_or("");
    return !name.empty() && name != PackCategoryStrip::kStore && !isFixed(name);
}

size_t BackgroundCategories::itemCount(const StickerClass& category, size_t paletteSize) const {
    const std::string name = category.strName.value_or("");
    if (isPack(category)) {
        auto thumbs = PackCategoryStrip::packFile(kFolder, name, "Thumb");
        // A pack has as many items as its Thumb folder has entries, or 0 when the folder is not
        // found.
        return thumbs ? PackCategoryStrip::countEntries(*thumbs) : 0;
    }
    // The extra item is the colour picker at row 0: a palette of 20 colours gives 21 items.
    if (name == kColor && isFixed(name)) return paletteSize + 1;
    if (name == kUnsplash && isFixed(name)) return kUnsplashItems;
    return 0;
}

size_t BackgroundCategories::shownItemCount(const List& list, size_t shown, size_t paletteSize) const {
    if (shown >= list.size() || !list[shown]) return 0;
    const auto& entry = *list[shown];
    // A pack not fully downloaded shows no items; selectCategory puts the download card up for it.
    if (isPack(entry) && entry.progress < 1) return 0;
    return itemCount(entry, paletteSize);
}

std::shared_ptr<FilterCollectionViewCell> BackgroundCategories::categoryCell(ui::CollectionView& view,
                                                                             ui::IndexPath path, const List& list,
                                                                             size_t shown) const {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("backgroundCategoryCell", path));
    const size_t row = size_t(std::max(0, path.item));
    if (row >= list.size() || !list[row]) return cell;
    const std::string name = PackCategoryStrip::nameAt(list, row);
    const std::string fixed = fixedPicture(name);
    // Fixed entries and the store have a named picture; a pack uses the file in its folder that
    // bears its own name.
    auto thumb = fixed.empty() ? PackCategoryCells::decoded(PackCategoryStrip::packFile(kFolder, name, name + ".png"))
                               : PackCategoryCells::picture(fixed);
    PackCategoryCells::showCategory(*cell, *list[row], row == shown, thumb);
    return cell;
}

std::shared_ptr<FilterCollectionViewCell> BackgroundCategories::itemCell(ui::CollectionView& view, ui::IndexPath path,
                                                                         const List& list, size_t shown,
                                                                         std::optional<ui::IndexPath> chosen,
                                                                         const std::vector<graphics::Color>& palette) const {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
    if (shown >= list.size() || !list[shown]) return cell;
    const size_t row = size_t(std::max(0, path.item));
    const auto& entry = *list[shown];
    const std::string name = entry.strName.value_or("");
    const std::string title = PackCategoryCells::itemTitle(name, row);
    PackCategoryCells::showItem(*cell, title);
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->imageVw->setClipsToBounds(true);
    // Dequeued cells may still carry another category's colour, pattern or image, so these are
    // cleared before one is set.
    cell->imageVw->setBackgroundColor(graphics::Color::clear());
    cell->imageVw->setBackgroundPattern(nullptr);
    cell->imageVw->setImage(nullptr);
    cell->viewImageSelected->setHidden(true);
    if (name == kColor && isFixed(name)) {
        // Row 0 is the picker, so the palette is shifted by one: row 3 shows palette[2]. A row
        // past the palette stays clear.
        if (row == 0) cell->imageVw->setBackgroundPattern(PackCategoryCells::picture("ColorPicker"));
        else if (row - 1 < palette.size()) cell->imageVw->setBackgroundColor(palette[row - 1]);
    } else {
        cell->imageVw->setImage(PackCategoryCells::decoded(thumbnailFile(entry, row)));
    }
    // Category and row must both match, so the same row in another category is not marked, and
    // without a choice nothing is.
    PackCategoryCells::showChosen(*cell, chosen == ui::IndexPath{int(shown), int(row)});
    cell->setAccessibilityLabel(title);
    return cell;
}

std::optional<fs::path> BackgroundCategories::thumbnailFile(const StickerClass& category, size_t row) const {
    if (!isPack(category)) return std::nullopt;
    // Pack files are numbered from 1, so row 0 is "Thumb/1.png". Reading strName directly relies
    // on isPack, which is false for a missing name.
    return PackCategoryStrip::packFile(kFolder, *category.strName, "Thumb/" + std::to_string(row + 1) + ".png");
}

// Uses the same number as thumbnailFile, so a pack's Thumb and Main files have to match by number.
std::optional<fs::path> BackgroundCategories::patternFile(const StickerClass& category, size_t row) const {
    if (!isPack(category)) return std::nullopt;
    return PackCategoryStrip::packFile(kFolder, *category.strName, "Main/" + std::to_string(row + 1) + ".png");
}

std::string BackgroundCategories::fixedPicture(const std::string& name) const {
    // The store has a picture even when it is not in fixed_; other names need to be listed there,
    // so a pack that shares a built-in name keeps its own picture.
    if (name != PackCategoryStrip::kStore && !isFixed(name)) return "";
    static const std::pair<const char*, const char*> kPictures[] = {
        {PackCategoryStrip::kStore, "StoreThumb"}, {kBlur, "BlurBackground"}, {kPolka, "PolkaBackground"},
        {kUnsplash, "UnsplashBackground"},         {kColor, "ColorBackground"},
    };
    for (const auto& [entry, picture] : kPictures)
        if (name == entry) return picture;
    return "";
}

// Returns true only when a category was entered. A row out of range, an empty entry or the store
// returns false and leaves `shown` as it was.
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
    // Set before the callback and the reloads, so that they work with the new category.
    shown = row;
    if (entered) entered(*entry);
    // An unfinished pack is still entered, with the download card shown over its empty item list.
    if (isPack(*entry) && entry->progress < 1) {
        card.setSticker(entry);
        card.setHidden(false);
    }
    items.setContentOffset({0, 0});
    categories.reloadData();
    items.reloadData();
    return true;
}

// Writes the row counted from 1: pack "Sky" and row 2 give "/Sky/Main/3.png".
std::string BackgroundCategories::draftPath(const std::string& pack, size_t row) {
    return "/" + pack + "/Main/" + std::to_string(row + 1) + ".png";
}

std::optional<BackgroundCategories::Choice> BackgroundCategories::choiceForDraftPath(const List& list,
                                                                                   const std::string& path,
                                                                                   size_t fallback) {
    auto item = PackCategoryStrip::parseDraftPath(path);
    // Number 0 names no file, since numbering starts at 1, and an empty list has no category to
    // fall back on.
    if (!item || item->number == 0 || list.empty()) return std::nullopt;
    Choice choice{std::min(fallback, list.size() - 1), size_t(item->number - 1), false};
    if (auto found = PackCategoryStrip::position(list, item->pack)) {
        choice.category = *found;
        choice.listed = true;
    }
    return choice;
}

}  // namespace velta
