/*
 * Maps sticker names to files, keeps the recent list in the user defaults, and makes StickerClass
 * items for stickers that exist on disk. The path methods do not test whether a file exists, so
 * packSticker, customSticker and getAllRecentSticker do that themselves. A recent sticker is
 * stored as "category|item" with the newest last; addToRecentSticker writes that form and
 * getAllRecentSticker reads it back newest first.
 */
#include "kit/StickerPickerFiles.h"

#include <algorithm>
#include <system_error>

#include "model/DBController.h"
#include "model/StickerClass.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace fs = std::filesystem;
using foundation::PropertyList;

namespace {

bool isStickerFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// <pack>/<sub>/<file> under Documents/STICKER, every part one safe component.
std::optional<fs::path> packFile(std::string_view pack, std::string_view sub, const std::string& file) {
    auto folder = foundation::safeChildPath(StickerPickerFiles::stickerFolder(), pack);
    if (!folder) return std::nullopt;
    // `sub` comes from the methods below as "", "Thumb" or "Main"; the empty one leaves the file
    // directly in the pack's folder.
    if (!sub.empty()) *folder /= std::string(sub);
    return foundation::safeChildPath(*folder, file);
}

std::string pictureName(std::string_view item, bool gif) {
    // Item "12" gives "12_GIF.gif" as a GIF and "12.png" as a still picture.
    return std::string(item) + (gif ? "_GIF.gif" : ".png");
}

}  // namespace

fs::path StickerPickerFiles::stickerFolder() { return foundation::Container::current().documents() / "STICKER"; }

fs::path StickerPickerFiles::customFolder() { return foundation::Container::current().documents() / kCustomFolder; }

std::optional<fs::path> StickerPickerFiles::categoryThumbnail(std::string_view pack) {
    return packFile(pack, "", std::string(pack) + ".png");
}

std::optional<fs::path> StickerPickerFiles::thumbPath(std::string_view pack, std::string_view item, bool gif) {
    return packFile(pack, "Thumb", pictureName(item, gif));
}

std::optional<fs::path> StickerPickerFiles::mainPath(std::string_view pack, std::string_view item, bool gif) {
    return packFile(pack, "Main", pictureName(item, gif));
}

std::optional<fs::path> StickerPickerFiles::customPath(std::string_view file) {
    return foundation::safeChildPath(customFolder(), file);
}

size_t StickerPickerFiles::stickerCount(std::string_view pack) {
    auto folder = foundation::safeChildPath(stickerFolder(), pack);
    if (!folder) return 0;
    // The count comes from the Thumb folder alone; Main is not looked at.
    return DBController::listFileAtPath(*folder / "Thumb").size();
}

std::vector<std::string> StickerPickerFiles::getAllCustomSticker() {
    return DBController::listFileAtPath(customFolder());
}

bool StickerPickerFiles::addToRecentSticker(std::string_view item, std::string_view category) {
    if (item.empty() || category.empty()) return false;
    // The bar separates the two parts of a stored entry and reading splits at the first one, so
    // neither name may hold it.
    if (category.find('|') != std::string_view::npos || item.find('|') != std::string_view::npos) {
        foundation::logf("Recent sticker refused: \"%.*s\" holds \"|\"", static_cast<int>(category.size()),
                         category.data());
        return false;
    }
    auto& defaults = foundation::UserDefaults::standard();
    PropertyList::Array list;
    // Two lookups tell a missing key, which starts an empty list, from a value of another type,
    // which is refused so that it is not overwritten.
    if (auto stored = defaults.objectForKey(kRecentStickersKey)) {
        auto array = defaults.arrayForKey(kRecentStickersKey);
        if (!array) {
            foundation::logLine("recentStickers is not a list; left as it is");
            return false;
        }
        list = std::move(*array);
    } else {
        defaults.setObject(kRecentStickersKey, PropertyList::Array{});
    }
    std::string entry = std::string(category) + "|" + std::string(item);
    auto same = [&](const PropertyList& p) { return p.string() && *p.string() == entry; };
    auto found = std::find_if(list.begin(), list.end(), same);
    // A repeated sticker moves to the end and the length stays the same. A new one at the limit
    // first drops the oldest: with a limit of 3 and 5 stored, 3 go, 2 stay and the new one makes
    // 3.
    if (found != list.end()) list.erase(found);
    else if (list.size() >= kMaxRecentStickers) list.erase(list.begin(), list.end() - (kMaxRecentStickers - 1));
    list.emplace_back(entry);
    defaults.setObject(kRecentStickersKey, std::move(list));
    defaults.synchronize();
    return true;
}

std::vector<RecentSticker> StickerPickerFiles::getAllRecentSticker() {
    std::vector<RecentSticker> recent;
    auto list = foundation::UserDefaults::standard().arrayForKey(kRecentStickersKey);
    if (!list) return recent;
    for (const auto& value : *list) {
        const std::string* entry = value.string();
        if (!entry) continue;
        auto bar = entry->find('|');
        if (bar == std::string::npos) continue;
        RecentSticker sticker{entry->substr(0, bar), entry->substr(bar + 1)};
        // The still picture in Main decides whether an entry is listed; one without it is skipped
        // here but stays stored.
        auto still = mainPath(sticker.category, sticker.item, false);
        if (!still || !isStickerFile(*still)) continue;
        // Inserting at the front turns the stored order round: "EMOJI|1", "EMOJI|2" gives 2, then
        // 1.
        recent.insert(recent.begin(), std::move(sticker));
    }
    return recent;
}

std::shared_ptr<StickerClass> StickerPickerFiles::packSticker(std::string_view pack, std::string_view item, bool gif) {
    // The GIF is used only if asked for and present; otherwise the still picture is tried.
    // strIsGif follows the file found, not the `gif` argument.
    auto path = gif ? mainPath(pack, item, true) : std::nullopt;
    bool animated = path && isStickerFile(*path);
    if (!animated) path = mainPath(pack, item, false);
    if (!path || !isStickerFile(*path)) {
        foundation::logf("Sticker %.*s of %.*s has no picture", static_cast<int>(item.size()), item.data(),
                         static_cast<int>(pack.size()), pack.data());
        return nullptr;
    }
    auto sticker = std::make_shared<StickerClass>();
    sticker->strUrl = path->string();
    sticker->strName = std::string(pack);
    sticker->strColor = DBController::colorForStickerCategory(pack);
    if (animated) sticker->strIsGif = "1";
    return sticker;
}

std::shared_ptr<StickerClass> StickerPickerFiles::customSticker(std::string_view file) {
    auto path = customPath(file);
    // An unusable name and a missing file both give null, without a log line.
    if (!path || !isStickerFile(*path)) return nullptr;
    auto sticker = std::make_shared<StickerClass>();
    sticker->strUrl = path->string();
    sticker->strName = std::string(kCustom);
    sticker->progress = 1;
    sticker->strColor = "1";
    return sticker;
}

}  // namespace velta
