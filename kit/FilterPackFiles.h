#pragma once
// The colour filter packs as the editors' filter panels show them.
//
// Pack strip: the built-in packs, the catalogue's installed packs, its
// packs not yet installed, then "STORE" (PackCategoryStrip's order),
// rebuilt from the app's lists each time a panel opens.
//
// Files of a pack, under Documents/FILTER/<pack>/: <pack>.png (the pack's
// picture), THUMB/<n>.JPG (the thumbnail of filter n, n from 1) and
// LUT/<n>.png (its lookup picture). A pack shows one filter more than its
// THUMB folder holds (".DS_Store" and "__MACOSX" not counted): row 0 is
// "no filter". A pack without that folder, one not installed yet, "STORE"
// and "ARTISTIC" show none. Pack names come from the catalogue and from
// drafts: a name that is not one safe folder name has no files, and every
// file is found through PackCategoryStrip::packFile, inside FILTER.
//
// The filter strip's cells: row 0 shows "None", row n the pack's thumbnail
// n; each is titled with the pack's first letter and the row. A cell is
// drawn chosen when it is the chosen filter, and every row-0 cell while
// the chosen filter is "no filter".

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "kit/FilterCollectionViewCell.h"
#include "kit/PackCategoryStrip.h"
#include "platform/graphics/Image.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/IndexPath.h"

namespace velta {

class StoreMatirialDownloadView;

class FilterPackFiles {
public:
    static constexpr const char* kFolder = "FILTER";
    // Its filters are shown at full intensity.
    static constexpr const char* kBlackAndWhite = "BW";
    // Listed with its own picture, never offered for download, no filters.
    static constexpr const char* kArtistic = "ARTISTIC";
    static constexpr uint64_t kItemType = 2;

    // The pack strip from AppDelegate's built-in and catalogue filter packs.
    static PackCategoryStrip::List packList();

    // Filters of the pack on disk, row 0 included (see above).
    static size_t filterCount(const std::string& pack);
    // The same for a listed pack: none while it is not installed.
    static size_t filterCount(const PackCategoryStrip::List& list, size_t position);
    // Whether the pack's download card is offered when the pack is shown.
    static bool offersDownload(const StickerClass& pack);
    // Shows `card` bound to `pack` when it offers a download, hides it otherwise.
    static void offerDownload(StoreMatirialDownloadView& card, const std::shared_ptr<StickerClass>& pack);

    static std::optional<std::filesystem::path> lookupFile(const std::string& pack, size_t row);
    static std::optional<std::filesystem::path> thumbnailFile(const std::string& pack, size_t row);
    // The lookup picture of filter `row` of `pack` when it decodes and can
    // serve as a lookup table; nullptr otherwise (and for row 0).
    static graphics::ImagePtr lookupPicture(const std::string& pack, size_t row);
    // The pack strip's picture of `pack`: "StoreThumb", "Artistic" or the
    // pack's own picture; nullptr when it has none on disk.
    static graphics::ImagePtr packPicture(const std::string& pack);

    // Dresses the pack strip's cell of `position`.
    static void showPackCell(FilterCollectionViewCell& cell, const PackCategoryStrip::List& list, size_t position,
                             bool shown);
    // Dresses filter `row` of the shown pack; `chosen` is the chosen filter
    // (section = pack position, item = row).
    static void showFilterCell(FilterCollectionViewCell& cell, const PackCategoryStrip::List& list, size_t shownPack,
                               size_t row, ui::IndexPath chosen);
    // The same cells dequeued from their strips ("filterCategoryCell",
    // "filterCell") at `path` and dressed.
    static std::shared_ptr<FilterCollectionViewCell> packCell(ui::CollectionView& view, ui::IndexPath path,
                                                              const PackCategoryStrip::List& list, size_t shownPack);
    static std::shared_ptr<FilterCollectionViewCell> filterCell(ui::CollectionView& view, ui::IndexPath path,
                                                                const PackCategoryStrip::List& list, size_t shownPack,
                                                                ui::IndexPath chosen);
    // A screen's strip callbacks over its pack strip `packs` and filter
    // strip `filters`: nullopt (nullptr) for any other strip.
    static std::optional<int> stripCount(const ui::CollectionView& view, const ui::CollectionView* packs,
                                         const ui::CollectionView* filters, const PackCategoryStrip::List& list,
                                         size_t shownPack);
    static std::shared_ptr<ui::CollectionViewCell> stripCell(ui::CollectionView& view, ui::IndexPath path,
                                                             const ui::CollectionView* packs,
                                                             const ui::CollectionView* filters,
                                                             const PackCategoryStrip::List& list, size_t shownPack,
                                                             ui::IndexPath chosen);

    // A tap on the pack strip: "STORE" runs `openStore`; another pack
    // becomes `shown` (its download card offered when it is not installed),
    // the filter strip goes back to its start and both strips reload.
    static void selectPack(const PackCategoryStrip::List& list, size_t row, size_t& shown,
                           StoreMatirialDownloadView& card, ui::CollectionView& packs, ui::CollectionView& filters,
                           const std::function<void()>& openStore);
};

}  // namespace velta
