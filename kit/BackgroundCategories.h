#pragma once
// What the editors' background panels share about their categories and
// items. Each editor names its own fixed entries (the photo editor "BLUR",
// "POLKA", "COLOR", "UNSPLASH"; the collage "BLUR", "COLOR", "UNSPLASH";
// the video editor "BLUR", "COLOR"); the built-in background packs, the
// catalogue's packs and "STORE" follow in the shared order of
// PackCategoryStrip.
//
// Items: the fixed photo and blur entries and "STORE" none; "UNSPLASH" 10
// (row 0 the search, rows 1..9 the stock photos "PhotoBg<n>"); "COLOR" the
// palette's size + 1 (row 0 the colour sheet, row n palette colour n - 1);
// a pack one item per entry of Documents/BORDER/<pack>/Thumb/ (".DS_Store"
// and "__MACOSX" not counted), none without that folder. Item k of a pack
// shows Thumb/<k+1>.png and lays Main/<k+1>.png as the pattern. A name
// that is not one of the editor's fixed entries is a pack, so a downloaded
// pack may be called "POLKA" in an editor without that entry.
//
// A draft names a pattern "/<pack>/Main/<k+1>.png" (relative to
// Documents/BORDER). Read back, a path whose last part is not a whole
// number of at least 1 names nothing; a pack that is not listed gives the
// caller's fallback category with `listed` false.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/FilterCollectionViewCell.h"
#include "kit/PackCategoryStrip.h"
#include "platform/graphics/Color.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/IndexPath.h"

namespace velta {

class StoreMatirialDownloadView;

class BackgroundCategories {
public:
    static constexpr const char* kBlur = "BLUR";
    static constexpr const char* kPolka = "POLKA";
    static constexpr const char* kColor = "COLOR";
    static constexpr const char* kUnsplash = "UNSPLASH";
    static constexpr const char* kFolder = "BORDER";
    static constexpr uint64_t kItemType = 3;
    static constexpr size_t kUnsplashItems = 10;

    using List = PackCategoryStrip::List;

    explicit BackgroundCategories(std::vector<std::string> fixed) : fixed_(std::move(fixed)) {}

    List build(const std::vector<std::string>& builtIn, const List& catalogue) const;
    bool isFixed(const std::string& name) const;
    // A pattern pack: not one of the fixed entries, not "STORE".
    bool isPack(const StickerClass& category) const;
    size_t itemCount(const StickerClass& category, size_t paletteSize) const;
    // The items of listed category `shown`: none outside the list and while
    // a pack is still downloading.
    size_t shownItemCount(const List& list, size_t shown, size_t paletteSize) const;
    // Documents/BORDER/<pack>/Thumb/<row+1>.png and Main/<row+1>.png.
    std::optional<std::filesystem::path> thumbnailFile(const StickerClass& category, size_t row) const;
    std::optional<std::filesystem::path> patternFile(const StickerClass& category, size_t row) const;
    // The app picture one of the fixed entries or "STORE" shows in the
    // category strip; "" for a pack.
    std::string fixedPicture(const std::string& name) const;

    // A tap on the category strip, the end every background panel shares:
    // the download card hides; "STORE" runs `openStore` (when given) and
    // changes nothing else; another category becomes `shown`, `entered`
    // runs for it (the editor's own entries and controls), a pack not yet
    // installed offers its card, the item strip goes back to its start and
    // both strips reload. False for "STORE" and a row outside the list.
    bool selectCategory(const List& list, size_t row, size_t& shown, StoreMatirialDownloadView& card,
                        ui::CollectionView& categories, ui::CollectionView& items,
                        const std::function<void()>& openStore,
                        const std::function<void(const StickerClass&)>& entered) const;

    // The category strip's cell ("backgroundCategoryCell") at `path`,
    // dequeued and dressed: a fixed entry's app picture or the pack's own.
    std::shared_ptr<FilterCollectionViewCell> categoryCell(ui::CollectionView& view, ui::IndexPath path,
                                                           const List& list, size_t shown) const;
    // The item strip's cell ("filterCell") at `path` for category `shown`:
    // for "COLOR" the colour sheet then the palette, otherwise the pack's
    // thumbnail; marked when it is `chosen` (section = category).
    std::shared_ptr<FilterCollectionViewCell> itemCell(ui::CollectionView& view, ui::IndexPath path, const List& list,
                                                       size_t shown, std::optional<ui::IndexPath> chosen,
                                                       const std::vector<graphics::Color>& palette) const;

    static std::string draftPath(const std::string& pack, size_t row);
    struct Choice {
        size_t category = 0;
        size_t row = 0;
        bool listed = true;  // the pack was found in the list
    };
    static std::optional<Choice> choiceForDraftPath(const List& list, const std::string& path, size_t fallback);

private:
    std::vector<std::string> fixed_;
};

}  // namespace velta
