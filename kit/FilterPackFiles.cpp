/*
 * Turns pack names and list positions into the counts, files and dressed cells of a pack strip and
 * its filter strip. It keeps no state: the screen holds the list, the shown pack and the chosen
 * filter and passes them to each call. A strip's callbacks enter through stripCount and stripCell,
 * which tell the strips apart and lead to the cell methods, and these look up names and pictures.
 * A tap enters through selectPack, which changes the caller's shown position before both strips
 * reload.
 */
#include "kit/FilterPackFiles.h"

#include "app/AppDelegate.h"
#include "kit/LookupIntensityFilter.h"
#include "kit/PackCategoryCells.h"
#include "kit/StoreMatirialDownloadView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// A pack name is one safe folder name directly under FILTER.
bool hasFilters(const std::string& pack) {
    // Both filterCount and numberedFile start with this test, so a name refused here has neither
    // rows nor numbered files.
    return foundation::isSafePathComponent(pack) && pack != PackCategoryStrip::kStore &&
           pack != FilterPackFiles::kArtistic;
}

std::optional<fs::path> numberedFile(const std::string& pack, const char* folder, size_t row, const char* ext) {
    // Row 0 stands for no filter and files are numbered from 1, so it has no path. Row 3 with
    // folder "LUT" and ".png" asks for "LUT/3.png".
    if (!hasFilters(pack) || row == 0) return std::nullopt;
    return PackCategoryStrip::packFile(FilterPackFiles::kFolder, pack,
                                       std::string(folder) + "/" + std::to_string(row) + ext);
}

}  // namespace

PackCategoryStrip::List FilterPackFiles::packList() {
    auto app = AppDelegate::shared();
    // An arrFilters without a value counts as an empty list, so the built-in packs are still
    // listed.
    return PackCategoryStrip::build({}, app->arrayDefaultFilter, app->arrFilters.value_or(PackCategoryStrip::List{}),
                                    kItemType);
}

size_t FilterPackFiles::filterCount(const std::string& pack) {
    if (!hasFilters(pack)) return 0;
    auto thumbs = PackCategoryStrip::packFile(kFolder, pack, "THUMB");
    std::error_code ec;
    // With the error code, a folder that can't be examined reads as missing instead of throwing.
    if (!thumbs || !fs::is_directory(*thumbs, ec)) return 0;
    // The extra one is row 0: 12 thumbnails give 13 rows, 0 to 12, and row n then matches file n.
    return PackCategoryStrip::countEntries(*thumbs) + 1;
}

size_t FilterPackFiles::filterCount(const PackCategoryStrip::List& list, size_t position) {
    // The bounds and null tests must come before progress is read. A pack with progress below 1
    // counts as empty even if some of its files are already on disk.
    if (position >= list.size() || !list[position] || list[position]->progress < 1) return 0;
    return filterCount(PackCategoryStrip::nameAt(list, position));
}

bool FilterPackFiles::offersDownload(const StickerClass& pack) {
    return pack.progress < 1 && pack.strName.value_or("") != kArtistic;
}

void FilterPackFiles::offerDownload(StoreMatirialDownloadView& card, const std::shared_ptr<StickerClass>& pack) {
    // Hidden first, so that the early return leaves no card of an earlier pack on screen; the new
    // pack is bound before the card shows again.
    card.setHidden(true);
    if (!pack || !offersDownload(*pack)) return;
    card.setSticker(pack);
    card.setHidden(false);
}

std::optional<fs::path> FilterPackFiles::lookupFile(const std::string& pack, size_t row) {
    return numberedFile(pack, "LUT", row, ".png");
}

std::optional<fs::path> FilterPackFiles::thumbnailFile(const std::string& pack, size_t row) {
    return numberedFile(pack, "THUMB", row, ".JPG");
}

graphics::ImagePtr FilterPackFiles::lookupPicture(const std::string& pack, size_t row) {
    // Returns ahead of the log line below, since having no lookup picture is normal for row 0.
    if (row == 0) return nullptr;
    auto picture = PackCategoryCells::decoded(lookupFile(pack, row));
    // The filter is built only to test whether the picture can serve as a lookup table, then
    // dropped; the caller gets the plain picture. A file that is absent or doesn't decode ends in
    // the same log line as an unusable one.
    auto probe = picture ? LookupIntensityFilter::initWithImage(picture, 1) : nullptr;
    if (probe && probe->hasUsableLookupImage()) return picture;
    foundation::logf("filter packs: the lookup picture %zu of %s is not usable", row, pack.c_str());
    return nullptr;
}

graphics::ImagePtr FilterPackFiles::packPicture(const std::string& pack) {
    // The two special names are matched before a path is built, because their pictures don't come
    // from a pack folder.
    if (pack == PackCategoryStrip::kStore) return PackCategoryCells::picture("StoreThumb");
    if (pack == kArtistic) return PackCategoryCells::picture("Artistic");
    return PackCategoryCells::decoded(PackCategoryStrip::packFile(kFolder, pack, pack + ".png"));
}

void FilterPackFiles::showPackCell(FilterCollectionViewCell& cell, const PackCategoryStrip::List& list,
                                   size_t position, bool shown) {
    // A position past the end or a null entry leaves the cell as it was.
    if (position >= list.size() || !list[position]) return;
    PackCategoryCells::showCategory(cell, *list[position], shown, packPicture(PackCategoryStrip::nameAt(list, position)));
}

std::shared_ptr<FilterCollectionViewCell> FilterPackFiles::packCell(ui::CollectionView& view, ui::IndexPath path,
                                                                   const PackCategoryStrip::List& list,
                                                                   size_t shownPack) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCategoryCell", path));
    // Clamped before the cast, as a negative item would turn into a huge unsigned row.
    const size_t row = size_t(std::max(0, path.item));
    showPackCell(*cell, list, row, row == shownPack);
    return cell;
}

std::shared_ptr<FilterCollectionViewCell> FilterPackFiles::filterCell(ui::CollectionView& view, ui::IndexPath path,
                                                                     const PackCategoryStrip::List& list,
                                                                     size_t shownPack, ui::IndexPath chosen) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
    showFilterCell(*cell, list, shownPack, size_t(std::max(0, path.item)), chosen);
    return cell;
}

void FilterPackFiles::showFilterCell(FilterCollectionViewCell& cell, const PackCategoryStrip::List& list,
                                     size_t shownPack, size_t row, ui::IndexPath chosen) {
    const std::string name = PackCategoryStrip::nameAt(list, shownPack);
    const std::string title = PackCategoryCells::itemTitle(name, row);
    PackCategoryCells::showItem(cell, title);
    cell.imageVw->setBackgroundColor(graphics::Color::white(0.2));
    cell.imageVw->setImage(row == 0 ? PackCategoryCells::picture("None")
                                    : PackCategoryCells::decoded(thumbnailFile(name, row)));
    // With {2, 5} chosen, row 5 is marked only while pack 2 is shown. With {1, 0} chosen, row 0 is
    // marked in whichever pack is shown, because having no filter belongs to no particular pack.
    const bool isChosen = (chosen.section == int(shownPack) && chosen.item == int(row)) || (row == 0 && chosen.item == 0);
    PackCategoryCells::showChosen(cell, isChosen);
    // Row 0 never gets the white frame, even when chosen. This comes after showChosen so that the
    // value set here is the one that stays.
    cell.viewImageSelected->setHidden(!isChosen || row == 0);
    cell.setAccessibilityLabel(title);
}

void FilterPackFiles::selectPack(const PackCategoryStrip::List& list, size_t row, size_t& shown,
                                 StoreMatirialDownloadView& card, ui::CollectionView& packs, ui::CollectionView& filters,
                                 const std::function<void()>& openStore) {
    if (row >= list.size() || !list[row]) return;
    const auto& pack = list[row];
    // Leaves before anything is changed, so the shown pack, its card and the scroll position are
    // as they were when the user returns from the store. openStore must hold a callable.
    if (pack->strName.value_or("") == PackCategoryStrip::kStore) return openStore();
    offerDownload(card, pack);
    // Written through the caller's reference before the reloads, so that a screen answering them
    // from the same variable counts and draws the new pack.
    shown = row;
    filters.setContentOffset({0, 0});
    packs.reloadData();
    filters.reloadData();
}

std::optional<int> FilterPackFiles::stripCount(const ui::CollectionView& view, const ui::CollectionView* packs,
                                               const ui::CollectionView* filters, const PackCategoryStrip::List& list,
                                               size_t shownPack) {
    // Strips are told apart by address, so a null packs or filters matches no view. An empty
    // result means the strip is someone else's, which differs from a count of 0.
    if (&view == packs) return int(list.size());
    if (&view == filters) return int(filterCount(list, shownPack));
    return std::nullopt;
}

std::shared_ptr<ui::CollectionViewCell> FilterPackFiles::stripCell(ui::CollectionView& view, ui::IndexPath path,
                                                                   const ui::CollectionView* packs,
                                                                   const ui::CollectionView* filters,
                                                                   const PackCategoryStrip::List& list,
                                                                   size_t shownPack, ui::IndexPath chosen) {
    if (&view == packs) return packCell(view, path, list, shownPack);
    // The filter strip's rows depend on both shownPack and chosen; the pack strip's cells above
    // need only shownPack.
    if (&view == filters) return filterCell(view, path, list, shownPack, chosen);
    return nullptr;
}

}  // namespace velta
