/*
 * Takes an installed pack back out of the app. A removal first turns type and name into the pack's
 * two paths; only when both can be formed does it reset the in-memory records, delete the files
 * and drop the database row, so a refused name changes nothing. The recent sticker list lives
 * apart in the user defaults: removing a pack does not touch it, and its entries go through a call
 * of their own.
 */
#include "store/PackRemoval.h"

#include <filesystem>
#include <system_error>

#include "app/AppDelegate.h"
#include "kit/PackKind.h"
#include "kit/StoreItem.h"
#include "model/DBController.h"
#include "model/StickerClass.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "store/StorePackLists.h"

namespace velta {

namespace {

constexpr const char* kRecentKey = "recentStickers";

// Type and name must both match, so a filter pack named like a sticker pack keeps its progress.
void resetRecord(const std::shared_ptr<StickerClass>& pack, uint64_t itemType, const std::string& name) {
    if (pack && pack->itemType == itemType && pack->strName == name) pack->progress = 0;
}

void removeRow(uint64_t itemType, const std::string& name) {
    switch (itemType) {
        case 1: DBController::removeStickerCategoryWithName(name); break;
        case 2: DBController::removeFilterCategoryWithName(name); break;
        case 3: DBController::removeBorderCategoryWithName(name); break;
        case 5: DBController::removeOverlayCategoryWithName(name); break;
        default: break;
    }
}

// The pack part of a recent entry: the text before its first "|" (pack
// names never hold one).
std::string_view packPart(std::string_view entry) { return entry.substr(0, entry.find('|')); }

}  // namespace

void PackRemoval::markNotInstalled(uint64_t itemType, const std::string& name) {
    // The lookup may give no list for the type, and the list it points to may itself be unset;
    // both are tested before the loop.
    if (auto* list = StorePackLists::appList(itemType); list && *list)
        for (const auto& pack : **list) resetRecord(pack, itemType, name);
    if (const auto& store = AppDelegate::shared()->arrayStore)
        for (const auto& section : *store)
            if (section)
                for (const auto& pack : section->arrayItems) resetRecord(pack, itemType, name);
}

bool PackRemoval::removePack(uint64_t itemType, const std::string& name) {
    if (itemType == 4 || !PackKind::forItemType(itemType)) return false;
    // PackKind builds paths from a pack, so a temporary one carrying just type and name stands in
    // for the catalogue's record.
    StickerClass pack;
    pack.itemType = itemType;
    pack.strName = name;
    auto folder = PackKind::packFolder(pack);
    auto zip = PackKind::packZip(pack);
    if (!folder || !zip) {
        foundation::logLine("Content management: a pack whose name is not one path component was not removed");
        return false;
    }
    markNotInstalled(itemType, name);
    std::error_code ec;
    // The error_code overloads do not throw on a file system error, so the row below is still
    // removed.
    std::filesystem::remove_all(*folder, ec);
    std::filesystem::remove(*zip, ec);
    removeRow(itemType, name);
    return true;
}

void PackRemoval::dropRecentStickersOfPack(std::string_view pack) {
    auto& defaults = foundation::UserDefaults::standard();
    // Without a stored value nothing is written, so no empty list is created.
    if (!defaults.objectForKey(kRecentKey)) return;
    auto list = defaults.arrayForKey(kRecentKey);
    if (!list) {
        foundation::logLine("recentStickers is not a list; left as it is");
        return;
    }
    foundation::PropertyList::Array kept;
    for (auto& entry : *list) {
        const auto* text = entry.string();
        // Entries that are not text are kept. Text without a "|" is compared whole, because find
        // then gives npos and substr takes everything.
        if (text && packPart(*text) == pack) continue;
        kept.push_back(std::move(entry));
    }
    defaults.setObject(kRecentKey, std::move(kept));
    defaults.synchronize();
}

void PackRemoval::clearRecentStickers() {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.removeObjectForKey(kRecentKey);
    defaults.synchronize();
}

}  // namespace velta
